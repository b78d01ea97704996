/*
 * Replays the lose panel's entrance on every enable and forwards the button's click to the
 * callbacks bound in the scene.
 */
#include "game/screens/lose_screen.h"

#include "game/screens/entrance_animation.h"

namespace midges {

void LoseScreen::Describe(engine::TypeBuilder<LoseScreen>& type) {
    type.Field("_winBg", &LoseScreen::_winBg)
        .Field("_winText", &LoseScreen::_winText)
        .Field("_tapToRestartText", &LoseScreen::_tapToRestartText)
        .Field("_bg", &LoseScreen::_bg)
        .Field("_restartButton", &LoseScreen::_restartButton)
        .Field("onRestartClick", &LoseScreen::onRestartClick);
}

void LoseScreen::OnEnable() {
    _restartButton->AddListener(*this, &LoseScreen::OnRestartButtonClickHandler);
    // The backdrop fades from whatever alpha it has, while the prompt below is first set to 0 and
    // so fades in fully each time.
    FadeTo(*_bg, 1.0f, kPromptFadeSeconds);
    _tapToRestartText->SetAlpha(0.0f);
    FadeTo(*_tapToRestartText, 1.0f, kPromptFadeSeconds);
    PlayBannerEntrance(_winBg->GetTransform(), _winText->GetTransform());
}

void LoseScreen::OnDisable() {
    // Pairs with the listener added in OnEnable; the button is checked because it may already be
    // gone.
    if (engine::Button* button = _restartButton.Get()) {
        button->RemoveListener(*this, &LoseScreen::OnRestartButtonClickHandler);
    }
}

void LoseScreen::OnRestartButtonClickHandler() {
    onRestartClick.Invoke();
}

}  // namespace midges
