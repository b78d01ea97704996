/*
 * Fills the master layer and the music group's layer with the stored volumes, then writes each
 * later volume change of either back through the data container. Awake runs Init only once the
 * claim holds; Init does the loading and subscribing, and the two handlers do the writing.
 */
#include "framework/audio/audio_settings_manager.h"

#include <fmt/format.h>

#include <stdexcept>

#include "framework/audio/audio_container_extensions.h"
#include "framework/audio/audio_group_manager.h"
#include "framework/data/data_manager.h"

namespace tarnel {

void AudioSettingsManager::Awake() {
    if (!Claim({.refuse = engine::ClaimRules::Refuse::WhileClaimed, .removal = engine::ClaimRules::Removal::DestroyImmediate})) return;
    Init();
}

void AudioSettingsManager::Init() {
    IAudioGroupManager* groups = AudioGroupManager::Instance();
    IDataManager* data = DataManager::Instance();
    if (groups == nullptr || data == nullptr) {
        const char* missing = groups != nullptr ? "the DataManager"
                              : data != nullptr ? "the AudioGroupManager"
                                                : "the AudioGroupManager and the DataManager";
        throw std::logic_error(fmt::format(
            "AudioSettingsManager: {} must exist before it (boot order); the stored volumes are neither "
            "read nor saved",
            missing));
    }
    IAudioGroup* music = groups->MusicGroup();
    // Both volumes are applied before the handlers are subscribed: SetVolume announces every
    // write, so in the other order loading would at once store the same values again.
    AudioContainerExtensions::SetVolume(music, data->DataContainer().MusicVolume());
    _settings.SetVolume(data->DataContainer().MasterVolume());
    _settings.OnVolumeChanged().Subscribe({*this, &AudioSettingsManager::OnMasterVolumeChanged});
    music->Settings().OnVolumeChanged().Subscribe({*this, &AudioSettingsManager::OnMusicVolumeChanged});
}

void AudioSettingsManager::OnMasterVolumeChanged(float volume) {
    // Looks the manager up anew on each change; with none there, the layer keeps its new volume
    // but nothing is stored.
    if (IDataManager* data = DataManager::Instance()) data->DataContainer().SetMasterVolume(volume);
}

void AudioSettingsManager::OnMusicVolumeChanged(float volume) {
    if (IDataManager* data = DataManager::Instance()) data->DataContainer().SetMusicVolume(volume);
}

}  // namespace tarnel
