/*
 * Puts the values it is handed on the HUD's labels and progress fill and switches its panels.
 * Panels are independent: ActivePanel changes just the one named, so a caller moving from one to
 * the next must hide the old one itself.
 */
#include "game/flow/ui_controller.h"

#include <fmt/format.h>

namespace midges {

void UIController::Describe(engine::TypeBuilder<UIController>& type) {
    type.Field("_winPanel", &UIController::_winPanel)
        .Field("_losePanel", &UIController::_losePanel)
        .Field("_gamePanel", &UIController::_gamePanel)
        .Field("_tapToStartPanel", &UIController::_tapToStartPanel)
        .Field("_progressFillAmount", &UIController::_progressFillAmount)
        .Field("_levelText", &UIController::_levelText)
        .Field("_winSwarmText", &UIController::_winSwarmText)
        .Field("_winBestText", &UIController::_winBestText);
}

void UIController::SetLevelText(int level) {
    _levelText->SetText(std::to_string(level));
}

void UIController::SetWinScore(std::string_view swarm, std::string_view best, bool newBest) {
    if (engine::TextLabel* label = _winSwarmText.Get()) label->SetText(fmt::format("SWARM {}", swarm));
    if (engine::TextLabel* label = _winBestText.Get()) {
        // A new best equals the swarm in the other label, so its number is not repeated: 55K
        // against an old 40K reads NEW BEST, while 30K reads BEST 40K.
        label->SetText(newBest ? std::string("NEW BEST") : fmt::format("BEST {}", best));
    }
}

void UIController::ActivePanel(bool isActive, UIPanels uIPanels) {
    if (engine::SceneObject* panel = Panel(uIPanels)) panel->SetActive(isActive);
}

void UIController::StartProgressBar(float fill) {
    _progressFillAmount->SetFillAmount(fill);
}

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
        // Leads to the null result, which ActivePanel passes over.
        case UIPanels::StorePanel:
            break;
    }
    return nullptr;
}

}  // namespace midges
