#pragma once
// Sound output through OpenAL Soft. Clips become 16-bit buffers; voices are OpenAL sources,
// made as they are needed up to kMaxVoices, each plain (not positional). A loopback device
// mixes into memory when asked (Render) instead of to a sound card, so a test can listen to
// exactly what was played.

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "engine/platform/audio_device.h"

struct ALCdevice_struct;
struct ALCcontext_struct;

namespace backend {

class OpenAlAudioDevice final : public engine::AudioDevice {
public:
    static constexpr int kMaxVoices = 32;
    static constexpr int kLoopbackRate = 44100;

    // The system's default output; nullptr with `why` set when none opens.
    static std::unique_ptr<OpenAlAudioDevice> OpenDefault(std::string& why);
    // A device that mixes only when Render is called, in stereo floats at kLoopbackRate.
    static std::unique_ptr<OpenAlAudioDevice> OpenLoopback(std::string& why);
    ~OpenAlAudioDevice() override;

    bool HasOutput() const override { return true; }
    engine::ClipId CreateClip(const engine::AudioClipData& clip) override;
    engine::VoiceId Play(engine::ClipId clip, float volume, bool loop) override;
    void SetVolume(engine::VoiceId voice, float volume) override;
    void SetPaused(engine::VoiceId voice, bool paused) override;
    void Stop(engine::VoiceId voice) override;
    bool IsPlaying(engine::VoiceId voice) const override;
    // OpenAL mixes on its own clock.
    void Advance(float) override {}

    // Loopback devices only: mixes the next stereo.size() / 2 frames into `stereo` (interleaved).
    void Render(std::span<float> stereo);

private:
    struct Voice {
        unsigned source = 0;
        uint32_t generation = 0;
    };

    OpenAlAudioDevice(ALCdevice_struct* device, ALCcontext_struct* context, bool loopback);
    static std::unique_ptr<OpenAlAudioDevice> WithContext(ALCdevice_struct* device, const int* attributes,
                                                          bool loopback, std::string& why);
    // The voice's source while the id is current, else 0.
    unsigned SourceOf(engine::VoiceId voice) const;
    Voice* FreeVoice();

    ALCdevice_struct* _device;
    ALCcontext_struct* _context;
    bool _loopback;
    std::vector<unsigned> _buffers;  // by ClipId - 1; 0 for an empty clip
    std::vector<Voice> _voices;
};

}  // namespace backend
