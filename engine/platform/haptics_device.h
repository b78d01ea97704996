#pragma once
// Haptic feedback: a phone's haptic engine, a game controller's rumble, a page's vibration
// call, or the recording device of headless runs.

#include <string_view>

namespace engine {

enum class HapticPattern {
    Selection,
    Success,
    Warning,
    Failure,
    LightImpact,
    MediumImpact,
    HeavyImpact,
    RigidImpact,
    SoftImpact,
    None,
};

constexpr std::string_view ToString(HapticPattern pattern) {
    constexpr std::string_view kNames[] = {"Selection",   "Success",     "Warning",    "Failure",    "LightImpact",
                                           "MediumImpact", "HeavyImpact", "RigidImpact", "SoftImpact", "None"};
    return kNames[static_cast<int>(pattern)];
}

class HapticsDevice {
public:
    virtual ~HapticsDevice() = default;

    // Plays the pattern; where the device has no haptic engine and `fallbackVibration` is set,
    // a plain vibration. `controllerId` -1 means none.
    virtual void Play(HapticPattern pattern, bool fallbackVibration, bool rumbleController,
                      int controllerId) = 0;
};

}  // namespace engine
