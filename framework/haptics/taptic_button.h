#pragma once
// Plays a haptic pattern when its button is clicked, through the haptics front end; nothing
// when haptics were off at boot and there is no front end.

#include "engine/scene/component.h"
#include "engine/scene/component_store.h"
#include "framework/haptics/taptic_type.h"

namespace tarnel {

class TapticButton final : public engine::Component {
public:
    static void Describe(engine::TypeBuilder<TapticButton>& type) { type.Field("_tapticType", &TapticButton::_tapticType); }

    void OnClick();

private:
    TapticType _tapticType = TapticType::Selection;
};

}  // namespace tarnel
