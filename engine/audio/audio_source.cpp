/*
 * Drives one device voice for a component. Play gets the loaded clip from the world's audio system
 * and keeps the voice it is given; the other methods act on that voice, and _device is used only
 * while _voice is not NoVoice.
 */
#include "engine/audio/audio_source.h"

#include "engine/audio/audio_system.h"
#include "engine/core/log.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/world.h"

namespace engine {

void AudioSource::Play() {
    // Comes before the clip test, so Play on a source without a clip still silences the old sound
    // and clears the pause.
    Stop();
    if (!clip) return;
    AudioSystem* audio = GetObject().GetWorld().GetServices().Find<AudioSystem>();
    if (audio == nullptr) {
        Log::Error("AudioSource on '{}': no audio system; the clip '{}' stays silent", GetObject().Name(),
                   clip->Name());
        return;
    }
    const LoadedClip* loaded = audio->Load(*clip);
    if (loaded == nullptr || loaded->length <= 0.0f) return;
    _device = &audio->Device();
    _voice = _device->Play(loaded->id, DeviceVolume(), loop);
    if (_voice == NoVoice) {
        Log::Warning("AudioSource on '{}': the audio device has no free voice; the clip '{}' stays silent",
                     GetObject().Name(), clip->Name());
    }
}

void AudioSource::Stop() {
    if (_voice != NoVoice) _device->Stop(_voice);
    _voice = NoVoice;
    _paused = false;
}

void AudioSource::Pause() {
    _paused = true;
    if (_voice != NoVoice) _device->SetPaused(_voice, true);
}

void AudioSource::UnPause() {
    _paused = false;
    if (_voice != NoVoice) _device->SetPaused(_voice, false);
}

void AudioSource::SetVolume(float volume) {
    _volume = volume;
    // DeviceVolume gives 0 while muted, but _volume keeps the new value for when the mute ends.
    if (_voice != NoVoice) _device->SetVolume(_voice, DeviceVolume());
}

void AudioSource::SetMute(bool mute) {
    _mute = mute;
    if (_voice != NoVoice) _device->SetVolume(_voice, DeviceVolume());
}

}  // namespace engine
