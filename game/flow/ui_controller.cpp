/*
 * Turns the game controller's requests into changes of the HUD's labels, fill image and panels.
 * Panel maps an enum value to its scene object, and ActivePanel switches whatever it returns, so a
 * value without a panel does nothing.
 */
#include "game/flow/ui_controller.h"

namespace midges {

void UIController::Describe(engine::TypeBuilder<UIController>& type) {
    type.Field("_winPanel", &UIController::_winPanel)
        .Field("_losePanel", &UIController::_losePanel)
        .Field("_gamePanel", &UIController::_gamePanel)
        .Field("_tapToStartPanel", &UIController::_tapToStartPanel)
        .Field("_progressFillAmount", &UIController::_progressFillAmount)
        .Field("_levelText", &UIController::_levelText);
}

void UIController::SetLevelText(int level) {
    _levelText->SetText(std::to_string(level));
}

void UIController::ActivePanel(bool isActive, UIPanels uIPanels) {
    if (engine::SceneObject* panel = Panel(uIPanels)) panel->SetActive(isActive);
}

void UIController::StartProgressBar(float fill) {
    _progressFillAmount->SetFillAmount(fill);
}

// The four mapped references are dereferenced without a check, so the scene data must set them.
// StorePanel leaves the switch and shares the nullptr answer with values outside the enum.
engine::SceneObject* UIController::Panel(UIPanels uIPanels) const {
    switch (uIPanels) {
        case UIPanels::TapToStart:
            return &*_tapToStartPanel;
        case UIPanels::WinPanel:
            return &*_winPanel;
        case UIPanels::LosePanel:
            return &*_losePanel;
        case UIPanels::GamePanel:
            return &*_gamePanel;
        case UIPanels::StorePanel:
            break;
    }
    return nullptr;
}

}  // namespace midges
