#pragma once
// A reusable HUD progress bar: a fill image that shows a value in [0, 1], animated by one
// tween at a time, and a label that shows a level number. It reads nothing from the game.
// On a keyboard the Up and Down arrows nudge it by a tenth, for testing.

#include <cstdint>
#include <optional>

#include "engine/core/handle.h"
#include "engine/scene/component_type.h"
#include "engine/scene/scene_object.h"
#include "engine/tween/ease.h"
#include "engine/tween/tween.h"
#include "engine/ui/image.h"
#include "engine/ui/label.h"

namespace midges {

class ProgressBar final : public engine::Component {
public:
    static void Describe(engine::TypeBuilder<ProgressBar>& type);

    void Awake();
    void OnEnable();
    void OnDisable();
    void Update();

    void SetCurrentLevel(int32_t level);
    float Value() const { return _value; }
    // Replaces the running fill tween (which stops where it stands) by one from the fill
    // reached so far to `value` clamped to [0, 1]; without an ease it keeps the default ease.
    engine::Tween SetValue(float value, float duration = 0.0f,
                           std::optional<engine::Ease> ease = std::nullopt);

private:
    void FinishFillTween();

    engine::Ref<engine::Image> _fillImage;
    engine::Ref<engine::TextLabel> _levelNumberText;
    float _value = 0.0f;
    engine::Tween _setValueTween;
};

}  // namespace midges
