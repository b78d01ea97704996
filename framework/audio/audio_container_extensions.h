/*
 * Static templates that forward to the settings layer of the container they are given and hand the
 * same pointer back as its own type T, so nested calls keep the concrete type. Each operation asks
 * Found first, the one place where null is tested and logged.
 */
#pragma once
// Chainable operations on any settings container (stream, group, master settings). Each returns
// its first argument; on an empty container it logs the warning "Container not found." and
// changes nothing.

#include <concepts>
#include <functional>

#include "engine/core/log.h"
#include "framework/audio/audio_settings_layer.h"

namespace tarnel {

class AudioContainerExtensions {
public:
    template <std::derived_from<IAudioSettingsContainer> T>
    static T* SetVolume(T* settingsContainer, float volume) {
        // In a nested call such as SetMute(SetVolume(c, 0.5f), true), a null c passes through
        // both, so the warning is logged twice.
        if (Found(settingsContainer)) settingsContainer->Settings().SetVolume(volume);
        return settingsContainer;
    }
    template <std::derived_from<IAudioSettingsContainer> T>
    static T* SetMute(T* settingsContainer, bool mute) {
        if (Found(settingsContainer)) settingsContainer->Settings().SetMute(mute);
        return settingsContainer;
    }
    template <std::derived_from<IAudioSettingsContainer> T>
    static T* SetPause(T* settingsContainer, bool pause) {
        if (Found(settingsContainer)) settingsContainer->Settings().SetPause(pause);
        return settingsContainer;
    }
    template <std::derived_from<IAudioSettingsContainer> T>
    static T* TweenVolume(T* settingsContainer, float volume, float duration,
                          const std::function<void(engine::Tween&)>& tweenerAction = {}) {
        // Leaves before the action is called, so tweenerAction never runs without a tween.
        if (!Found(settingsContainer)) return settingsContainer;
        engine::Tween tween = settingsContainer->Settings().TweenVolume(volume, duration);
        // The container is returned, not the tween, so this action is the caller's chance to
        // adjust the tween just made, its ease for example.
        if (tweenerAction) tweenerAction(tween);
        return settingsContainer;
    }
    template <std::derived_from<IAudioSettingsContainer> T>
    static T* StopTween(T* settingsContainer) {
        if (Found(settingsContainer)) settingsContainer->Settings().StopTween();
        return settingsContainer;
    }

private:
    static bool Found(const IAudioSettingsContainer* settingsContainer) {
        if (settingsContainer != nullptr) return true;
        engine::Log::Warning("Container not found.");
        return false;
    }
};

}  // namespace tarnel
