#pragma once
// The audio device of a machine without sound output (a server, CI, a muted machine, every
// headless run unless asked otherwise): no sound, the same timing. A voice "plays" for its
// clip's length as Advance passes frame time, so completion callbacks fire as they would with
// sound. It says once in the log that there is no audio device, when first used (by then the
// runtime's log sinks listen).

#include <cstdint>
#include <utility>
#include <vector>

#include "engine/platform/audio_device.h"

namespace engine {

class SilentAudioDevice final : public AudioDevice {
public:
    // At most `voices` voices play at once (below 1024); Play beyond that gives NoVoice.
    explicit SilentAudioDevice(int voices = 64);

    bool HasOutput() const override { return false; }
    ClipId CreateClip(const AudioClipData& clip) override;
    VoiceId Play(ClipId clip, float volume, bool loop) override;
    void SetVolume(VoiceId voice, float volume) override;
    void SetPaused(VoiceId voice, bool paused) override;
    void Stop(VoiceId voice) override;
    bool IsPlaying(VoiceId voice) const override {
        const Voice* found = Find(voice);
        return found != nullptr && found->playing;
    }
    void Advance(float seconds) override;

    // What a test may ask of a voice that still plays (0 and false for any other).
    float Volume(VoiceId voice) const;
    bool IsPaused(VoiceId voice) const;
    int PlayingCount() const;

private:
    static constexpr uint32_t kSlotBits = 10;
    static constexpr uint32_t kSlotMask = (1u << kSlotBits) - 1;

    struct Voice {
        uint32_t generation = 0;
        bool playing = false;
        bool paused = false;
        bool loop = false;
        float volume = 0.0f;
        float length = 0.0f;
        float position = 0.0f;
    };

    void Announce();

    const Voice* Find(VoiceId voice) const {
        const uint32_t slot = (voice & kSlotMask) - 1;
        if (slot >= _voices.size()) return nullptr;
        const Voice& found = _voices[slot];
        return found.generation == (voice >> kSlotBits) ? &found : nullptr;
    }
    Voice* Find(VoiceId voice) { return const_cast<Voice*>(std::as_const(*this).Find(voice)); }

    std::vector<float> _clipLengths;  // seconds, by ClipId - 1
    std::vector<Voice> _voices;
    bool _announced = false;
};

}  // namespace engine
