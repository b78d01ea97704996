/*
 * Keeps the haptics flag in the shared settings and the stored preference in step, and draws the
 * toggle from the flag.
 */
#include "game/haptics/vibration_toggle.h"

#include "engine/runtime/preferences.h"
#include "framework/boot/tarnel_settings.h"
#include "game/widgets/toggle_look.h"

namespace midges {

void VibrationToggle::Awake() {
    // Without a stored choice the settings' own flag stays as it is.
    if (engine::Preferences::HasKey(kPreferenceKey)) {
        tarnel::TarnelSettings::Instance()->tapticEnabled = engine::Preferences::GetInt(kPreferenceKey, 1) != 0;
    }
}

bool VibrationToggle::IsOn() const {
    return tarnel::TarnelSettings::Instance()->tapticEnabled;
}

void VibrationToggle::OnClick() {
    const bool on = !IsOn();
    // Must be set before ShowState, which reads the flag back through IsOn.
    tarnel::TarnelSettings::Instance()->tapticEnabled = on;
    engine::Preferences::SetInt(kPreferenceKey, on ? 1 : 0);
    ShowState();
}

void VibrationToggle::ShowState() {
    if (engine::TextLabel* label = _label.Get()) label->SetText(IsOn() ? "VIBRATION ON" : "VIBRATION OFF");
    ShowToggleColour(_background.Get(), IsOn());
}

}  // namespace midges
