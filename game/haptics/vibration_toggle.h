#pragma once
// The start screen's vibration toggle. A click switches haptics off or on at once (the haptics
// front end reads the settings' flag on every call) and stores the choice, which the next run
// takes over when the game scene loads. Its label and background show the state.

#include <string_view>

#include "engine/scene/component.h"
#include "engine/scene/component_store.h"
#include "engine/ui/image.h"
#include "engine/ui/label.h"

namespace midges {

class VibrationToggle final : public engine::Component {
public:
    static void Describe(engine::TypeBuilder<VibrationToggle>& type) {
        type.Field("_label", &VibrationToggle::_label).Field("_background", &VibrationToggle::_background);
    }

    // The stored choice, when there is one, overrides the settings asset's flag.
    void Awake();
    void OnEnable() { ShowState(); }
    void OnClick();
    bool IsOn() const;

    static constexpr std::string_view kPreferenceKey = "Vibration";

private:
    void ShowState();

    engine::Ref<engine::TextLabel> _label;
    engine::Ref<engine::Image> _background;  // optional
};

}  // namespace midges
