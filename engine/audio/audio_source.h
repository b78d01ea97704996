#pragma once
// An audio source: a component that plays one clip at a time on a voice of the audio device.
// Volume and mute apply at once to the sound playing; clip and loop take effect at the next
// Play. A paused source is not playing; UnPause resumes it where it stood. Disabling or
// destroying the source stops its sound. When the device has no free voice, Play logs a
// warning and the source stays silent (and so not playing).

#include "engine/audio/audio_clip.h"
#include "engine/scene/component.h"
#include "engine/scene/component_store.h"

namespace engine {

class AudioSource final : public Component {
public:
    static void Describe(TypeBuilder<AudioSource>& type) {
        type.Field("clip", &AudioSource::clip)
            .Field("loop", &AudioSource::loop)
            .Field("volume", &AudioSource::_volume)
            .Field("mute", &AudioSource::_mute)
            .Field("spatialBlend", &AudioSource::spatialBlend)
            .Field("minDistance", &AudioSource::minDistance)
            .Field("maxDistance", &AudioSource::maxDistance);
    }

    // Starts the clip from its beginning, stopping what played before; a source without a
    // clip (or with an empty one, or one whose file does not decode) plays nothing.
    void Play();
    void Stop();
    void Pause();
    void UnPause();
    // The voice is sounding: started, not paused, not yet at the end of a non-looping clip.
    bool IsPlaying() const { return _voice != NoVoice && !_paused && _device->IsPlaying(_voice); }
    // For tests and tools: the voice of the last Play, or NoVoice.
    VoiceId Voice() const { return _voice; }

    float Volume() const { return _volume; }
    void SetVolume(float volume);
    bool Mute() const { return _mute; }
    void SetMute(bool mute);

    void OnDisable() { Stop(); }
    void OnDestroy() { Stop(); }

    AudioClipRef clip;
    bool loop = false;
    // Every sound is plain, not positional: these are kept for the data only.
    float spatialBlend = 1.0f;
    float minDistance = 1.0f;
    float maxDistance = 500.0f;

private:
    float DeviceVolume() const { return _mute ? 0.0f : _volume; }

    float _volume = 1.0f;
    bool _mute = false;
    bool _paused = false;
    AudioDevice* _device = nullptr;  // set with the voice
    VoiceId _voice = NoVoice;
};

}  // namespace engine
