/*
 * Replays the win panel's entrance on every enable and forwards the button's click to the
 * callbacks bound in the scene. The button listens from the start, before the animations have
 * ended.
 */
#include "game/screens/win_screen.h"

#include "game/screens/entrance_animation.h"

namespace midges {
namespace {

constexpr float kUnlockDelaySeconds = 2.0f;
constexpr float kUnlockFadeSeconds = 0.15f;

}  // namespace

void WinScreen::Describe(engine::TypeBuilder<WinScreen>& type) {
    type.Field("_winParticle", &WinScreen::_winParticle)
        .Field("_winBg", &WinScreen::_winBg)
        .Field("_winText", &WinScreen::_winText)
        .Field("_tapToContinueText", &WinScreen::_tapToContinueText)
        .Field("_continueButton", &WinScreen::_continueButton)
        .Field("_unlockLocation", &WinScreen::_unlockLocation)
        .Field("onContinueClick", &WinScreen::onContinueClick);
}

void WinScreen::OnEnable() {
    _continueButton->AddListener(*this, &WinScreen::OnContinueButtonClickHandler);
    _winParticle->Play();
    // Reset first, since the fade starts from the current alpha and would otherwise show nothing
    // on a second enable.
    _tapToContinueText->SetAlpha(0.0f);
    FadeTo(*_tapToContinueText, 1.0f, kPromptFadeSeconds);
    PlayBannerEntrance(_winBg->GetTransform(), _winText->GetTransform());
    // The only reference treated as optional here. It is fully visible 2 + 0.15 = 2.15 s after the
    // panel opens.
    if (engine::FadeGroup* unlock = _unlockLocation.Get()) {
        FadeTo(*unlock, 1.0f, kUnlockFadeSeconds).SetDelay(kUnlockDelaySeconds);
    }
}

void WinScreen::OnDisable() {
    if (engine::Button* button = _continueButton.Get()) {
        button->RemoveListener(*this, &WinScreen::OnContinueButtonClickHandler);
    }
}

void WinScreen::OnContinueButtonClickHandler() {
    onContinueClick.Invoke();
}

}  // namespace midges
