#pragma once
// Sound output: clips uploaded once, voices that play them. The silent device has no output
// but keeps the same timing (a voice plays for its clip's length as frame time passes), so
// the game and its completion callbacks behave alike with and without sound.

#include <cstdint>
#include <string>
#include <vector>

namespace engine {

using ClipId = uint32_t;
using VoiceId = uint32_t;
inline constexpr VoiceId NoVoice = 0;

// A decoded sound. `samples` holds `frames` × `channels` values interleaved by channel, in
// -1..1, or none for a device without output, which needs only the length.
struct AudioClipData {
    std::string name;
    int sampleRate = 44100;
    int channels = 1;
    int64_t frames = 0;
    std::vector<float> samples;
};

class AudioDevice {
public:
    virtual ~AudioDevice() = default;

    // False for the silent device, which is handed clips without their samples.
    virtual bool HasOutput() const = 0;
    virtual ClipId CreateClip(const AudioClipData& clip) = 0;
    // NoVoice when every voice is taken; the caller logs it.
    virtual VoiceId Play(ClipId clip, float volume, bool loop) = 0;
    virtual void SetVolume(VoiceId voice, float volume) = 0;
    virtual void SetPaused(VoiceId voice, bool paused) = 0;
    virtual void Stop(VoiceId voice) = 0;
    // Until a non-looping voice reaches its clip's end or is stopped.
    virtual bool IsPlaying(VoiceId voice) const = 0;
    // Once per frame with the frame's unscaled time; the silent device's voices advance by it.
    virtual void Advance(float seconds) = 0;
};

}  // namespace engine
