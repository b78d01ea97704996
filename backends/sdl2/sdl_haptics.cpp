/*
 * Play looks up a pattern's strength and length, then sends them to the first output it can open.
 * OpenHaptic is tried before any controller, and OpenController runs only when that fails and one
 * of the caller's two flags is set. Both keep the handle they open, so later calls skip the scan
 * while the device stays usable, and scan again once it does not.
 */
#include "backends/sdl2/sdl_haptics.h"

#include <stdexcept>
#include <string>

#include "engine/core/log.h"

namespace backend {
namespace {

constexpr Uint32 kSubsystems = SDL_INIT_HAPTIC | SDL_INIT_GAMECONTROLLER;

}  // namespace

SdlHaptics::SdlHaptics() {
    if (SDL_InitSubSystem(kSubsystems) != 0) {
        throw std::runtime_error(std::string("sdl2: cannot start haptics and game controllers: ") + SDL_GetError());
    }
}

SdlHaptics::~SdlHaptics() {
    // Both handles are closed before the subsystems that own them shut down.
    if (_haptic != nullptr) SDL_HapticClose(_haptic);
    if (_controller != nullptr) SDL_GameControllerClose(_controller);
    SDL_QuitSubSystem(kSubsystems);
}

Rumble SdlHaptics::RumbleOf(engine::HapticPattern pattern) {
    using engine::HapticPattern;
    // None falls through to the empty Rumble below, whose zero length Play takes as nothing to
    // play.
    switch (pattern) {
        case HapticPattern::Selection: return {0.20f, 15};
        case HapticPattern::Success: return {0.50f, 60};
        case HapticPattern::Warning: return {0.65f, 90};
        case HapticPattern::Failure: return {0.85f, 140};
        case HapticPattern::LightImpact: return {0.30f, 25};
        case HapticPattern::MediumImpact: return {0.55f, 40};
        case HapticPattern::HeavyImpact: return {0.90f, 60};
        case HapticPattern::RigidImpact: return {1.00f, 20};
        case HapticPattern::SoftImpact: return {0.40f, 80};
        case HapticPattern::None: break;
    }
    return {};
}

void SdlHaptics::Play(engine::HapticPattern pattern, bool fallbackVibration, bool rumbleController,
                      int controllerId) {
    const Rumble rumble = RumbleOf(pattern);
    if (OpenHaptic()) {
        if (rumble.milliseconds > 0) SDL_HapticRumblePlay(_haptic, rumble.strength, rumble.milliseconds);
        return;
    }
    SDL_GameController* controller = fallbackVibration || rumbleController ? OpenController(controllerId) : nullptr;
    if (controller == nullptr) {
        if (!_saidNone) engine::Log::Info("Haptics: no haptic device or rumbling game controller; patterns play nothing");
        _saidNone = true;
        return;
    }
    // The motors take 0 to 65535, and the cast drops the fraction: 0.50 gives 32767 and 1.00 gives
    // 65535. A strength above 1 would not fit in Uint16.
    const auto motor = static_cast<Uint16>(rumble.strength * 0xFFFF);
    if (rumble.milliseconds > 0) SDL_GameControllerRumble(controller, motor, motor, rumble.milliseconds);
}

bool SdlHaptics::OpenHaptic() {
    if (_haptic != nullptr && SDL_HapticOpened(SDL_HapticIndex(_haptic)) == 1) return true;
    if (_haptic != nullptr) SDL_HapticClose(_haptic);
    _haptic = nullptr;
    for (int index = 0; index < SDL_NumHaptics(); ++index) {
        SDL_Haptic* haptic = SDL_HapticOpen(index);
        if (haptic == nullptr) continue;
        // SDL plays a simple rumble only after SDL_HapticRumbleInit has succeeded. A device that
        // fails either test is closed again, and the scan goes on.
        if (SDL_HapticRumbleSupported(haptic) == SDL_TRUE && SDL_HapticRumbleInit(haptic) == 0) {
            _haptic = haptic;
            return true;
        }
        SDL_HapticClose(haptic);
    }
    return false;
}

SDL_GameController* SdlHaptics::OpenController(int controllerId) {
    // A negative id accepts whichever controller is held. While instance 3 is held, -1 or 3 reuses
    // it, but 5 closes it and starts a search.
    if (_controller != nullptr && SDL_GameControllerGetAttached(_controller) == SDL_TRUE &&
        (controllerId < 0 || SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(_controller)) == controllerId)) {
        return _controller;
    }
    if (_controller != nullptr) SDL_GameControllerClose(_controller);
    _controller = nullptr;
    for (int index = 0; index < SDL_NumJoysticks(); ++index) {
        if (SDL_IsGameController(index) != SDL_TRUE) continue;
        // Instance ids stay with a device while it is connected, whereas `index` shifts as others
        // come and go, so ids are compared.
        if (controllerId >= 0 && SDL_JoystickGetDeviceInstanceID(index) != controllerId) continue;
        SDL_GameController* controller = SDL_GameControllerOpen(index);
        if (controller == nullptr) continue;
        if (SDL_GameControllerHasRumble(controller) == SDL_TRUE) return _controller = controller;
        SDL_GameControllerClose(controller);
    }
    return nullptr;
}

}  // namespace backend
