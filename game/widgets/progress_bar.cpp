/*
 * _value holds the target and a single tween carries the fill image towards it, so Value() can be
 * ahead of what is on screen.
 */
#include "game/widgets/progress_bar.h"

#include <string>

#include "engine/core/maths.h"
#include "engine/input/input.h"
#include "engine/runtime/input.h"
#include "engine/ui/ui_tweens.h"

namespace midges {
namespace {

constexpr float kKeyStep = 0.1f;
constexpr float kKeyStepSeconds = 1.0f;

}  // namespace

void ProgressBar::Describe(engine::TypeBuilder<ProgressBar>& type) {
    type.Field("_fillImage", &ProgressBar::_fillImage)
        .Field("_levelNumberText", &ProgressBar::_levelNumberText);
}

void ProgressBar::Awake() {
    _fillImage->SetFillAmount(_value);
}

// Completing a leftover tween makes the bar appear at its target, not at a half-run fill.
void ProgressBar::OnEnable() {
    FinishFillTween();
}

void ProgressBar::OnDisable() {
    FinishFillTween();
}

void ProgressBar::Update() {
    // Steps start from the target, not the visible fill, so quick presses add up: two from 0.3
    // head for 0.5.
    if (engine::Input::GetKeyDown(engine::KeyCode::UpArrow)) SetValue(_value + kKeyStep, kKeyStepSeconds);
    if (engine::Input::GetKeyDown(engine::KeyCode::DownArrow)) SetValue(_value - kKeyStep, kKeyStepSeconds);
}

void ProgressBar::SetCurrentLevel(int32_t level) {
    _levelNumberText->SetText(std::to_string(level));
}

engine::Tween ProgressBar::SetValue(float value, float duration, std::optional<engine::Ease> ease) {
    _setValueTween.Kill(false);
    _value = engine::Clamp01(value);
    // The tween aims at the clamped value, so a request for 1.4 fills to 1.
    _setValueTween = engine::TweenFillAmount(*_fillImage, _value, duration);
    if (ease) _setValueTween.SetEase(*ease);
    return _setValueTween;
}

void ProgressBar::FinishFillTween() {
    _setValueTween.Kill(true);
}

}  // namespace midges
