#pragma once
// Haptics on the desktop through SDL: a haptic device's rumble where one is plugged in, else a
// game controller's rumble as the plain vibration. Each pattern is a rumble of its own strength
// and length. With neither, it says so once in the log and plays nothing. Devices plugged in
// later are found at the next pattern.

#include <SDL.h>

#include "engine/platform/haptics_device.h"

namespace backend {

struct Rumble {
    float strength = 0.0f;  // 0..1
    uint32_t milliseconds = 0;
};

class SdlHaptics final : public engine::HapticsDevice {
public:
    // Throws std::runtime_error with SDL's message when its haptic or controller subsystem will
    // not start.
    SdlHaptics();
    ~SdlHaptics() override;
    SdlHaptics(const SdlHaptics&) = delete;
    SdlHaptics& operator=(const SdlHaptics&) = delete;

    // A haptic device plays every pattern; without one, a controller rumbles when
    // `fallbackVibration` or `rumbleController` asks for it (controller `controllerId`, or the
    // first that rumbles for -1).
    void Play(engine::HapticPattern pattern, bool fallbackVibration, bool rumbleController, int controllerId) override;

    // None is no rumble.
    static Rumble RumbleOf(engine::HapticPattern pattern);

private:
    bool OpenHaptic();
    SDL_GameController* OpenController(int controllerId);

    SDL_Haptic* _haptic = nullptr;
    SDL_GameController* _controller = nullptr;
    bool _saidNone = false;
};

}  // namespace backend
