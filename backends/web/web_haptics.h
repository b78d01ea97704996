#pragma once
// Haptics in a page: each pattern as a navigator.vibrate pattern of milliseconds. A browser
// without the call (desktop Safari, iOS) plays nothing.

#include <span>

#include "engine/platform/haptics_device.h"

namespace backend {

class WebHaptics final : public engine::HapticsDevice {
public:
    void Play(engine::HapticPattern pattern, bool fallbackVibration, bool rumbleController, int controllerId) override;

    // Vibrating, pausing, vibrating...: empty for None.
    static std::span<const int> VibrationOf(engine::HapticPattern pattern);
};

}  // namespace backend
