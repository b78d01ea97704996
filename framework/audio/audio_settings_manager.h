#pragma once
// The master audio settings: the master layer, over every sound. On creation it applies the
// stored master and music volumes (1.0 when never saved) and from then on saves every change of
// either at once, tween steps included. Mute and pause are not saved. The audio group manager
// and the data manager must exist before it.

#include "engine/scene/component.h"
#include "engine/scene/single_instance.h"
#include "framework/audio/audio_settings_layer.h"

namespace tarnel {

class IAudioSettingsManager : public IAudioSettingsContainer {};

class AudioSettingsManager final : public engine::Component, public IAudioSettingsManager,
                                   public engine::SingleInstance<AudioSettingsManager, IAudioSettingsManager> {
public:
    // Empty until the first manager is created.
    static IAudioSettingsManager* Instance() { return SingleInstance::Instance(); }

    AudioSettingsLayer& Settings() override { return _settings; }

    void Awake();
    // Raises std::logic_error naming the missing one when the audio group manager or the data
    // manager is missing; the manager stays registered, its layer neither loaded nor saved.
    void Init();
    void OnMasterVolumeChanged(float volume);
    void OnMusicVolumeChanged(float volume);

private:
    AudioSettingsLayer _settings;
};

}  // namespace tarnel
