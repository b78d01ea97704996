/*
 * A clip is uploaded once, then each Play attaches its buffer to a pooled source and returns an id
 * packed from the source's slot and a generation count. Later calls turn that id back into a
 * source through SourceOf, so an id whose slot has since gone to a newer sound does nothing. The
 * al calls name no context and act on the current one, which WithContext sets before an object
 * exists.
 */
#include "backends/openal/openal_audio_device.h"

#include <AL/al.h>
#include <AL/alc.h>
// The browser's OpenAL has no loopback devices.
#if __has_include(<AL/alext.h>)
#include <AL/alext.h>
#endif
#ifdef ALC_SOFT_loopback
#define MIDGES_OPENAL_LOOPBACK 1
#endif

#include <algorithm>
#include <cmath>

#include "engine/core/log.h"

namespace backend {
namespace {

// A voice id holds slot + 1 in its low 8 bits and the generation in the upper 24, so kMaxVoices
// must stay at 255 or below.
constexpr uint32_t kSlotBits = 8;
constexpr uint32_t kSlotMask = (1u << kSlotBits) - 1;

int16_t ToPcm16(float sample) {
    return static_cast<int16_t>(std::lround(std::clamp(sample, -1.0f, 1.0f) * 32767.0f));
}

}  // namespace

OpenAlAudioDevice::OpenAlAudioDevice(ALCdevice* device, ALCcontext* context, bool loopback)
    : _device(device), _context(context), _loopback(loopback) {}

// Owns `device` from the call on: a failure closes it here, after the context that depends on it,
// and a success passes both to the new object.
std::unique_ptr<OpenAlAudioDevice> OpenAlAudioDevice::WithContext(ALCdevice* device, const int* attributes,
                                                                  bool loopback, std::string& why) {
    ALCcontext* context = alcCreateContext(device, attributes);
    if (context == nullptr || alcMakeContextCurrent(context) != ALC_TRUE) {
        why = "OpenAL makes no context on the device";
        if (context != nullptr) alcDestroyContext(context);
        alcCloseDevice(device);
        return nullptr;
    }
    return std::unique_ptr<OpenAlAudioDevice>(new OpenAlAudioDevice(device, context, loopback));
}

std::unique_ptr<OpenAlAudioDevice> OpenAlAudioDevice::OpenDefault(std::string& why) {
    ALCdevice* device = alcOpenDevice(nullptr);
    if (device == nullptr) {
        why = "OpenAL opens no output device";
        return nullptr;
    }
    return WithContext(device, nullptr, false, why);
}

std::unique_ptr<OpenAlAudioDevice> OpenAlAudioDevice::OpenLoopback(std::string& why) {
#ifndef MIDGES_OPENAL_LOOPBACK
    why = "this OpenAL has no loopback devices (no ALC_SOFT_loopback in its headers)";
    return nullptr;
#else
    if (alcIsExtensionPresent(nullptr, "ALC_SOFT_loopback") != ALC_TRUE) {
        why = "OpenAL has no loopback devices (ALC_SOFT_loopback)";
        return nullptr;
    }
    auto open = reinterpret_cast<LPALCLOOPBACKOPENDEVICESOFT>(
        alcGetProcAddress(nullptr, "alcLoopbackOpenDeviceSOFT"));
    ALCdevice* device = open != nullptr ? open(nullptr) : nullptr;
    if (device == nullptr) {
        why = "OpenAL opens no loopback device";
        return nullptr;
    }
    // Key and value pairs ended by 0. The stereo float format has to match the interleaved floats
    // that Render passes on.
    const int attributes[] = {ALC_FORMAT_CHANNELS_SOFT,
                              ALC_STEREO_SOFT,
                              ALC_FORMAT_TYPE_SOFT,
                              ALC_FLOAT_SOFT,
                              ALC_FREQUENCY,
                              kLoopbackRate,
                              0};
    return WithContext(device, attributes, true, why);
#endif
}

// Order matters: OpenAL refuses to delete a buffer still attached to a source, so sources go
// first. The context is then released as current before it is destroyed, and the device closes
// last.
OpenAlAudioDevice::~OpenAlAudioDevice() {
    for (const Voice& voice : _voices) {
        alSourceStop(voice.source);
        alDeleteSources(1, &voice.source);
    }
    for (unsigned buffer : _buffers) {
        if (buffer != 0) alDeleteBuffers(1, &buffer);
    }
    alcMakeContextCurrent(nullptr);
    alcDestroyContext(_context);
    alcCloseDevice(_device);
}

engine::ClipId OpenAlAudioDevice::CreateClip(const engine::AudioClipData& clip) {
    unsigned buffer = 0;
    if (!clip.samples.empty()) {
        std::vector<int16_t> pcm(clip.samples.size());
        std::transform(clip.samples.begin(), clip.samples.end(), pcm.begin(), ToPcm16);
        alGenBuffers(1, &buffer);
        alBufferData(buffer, clip.channels == 2 ? AL_FORMAT_STEREO16 : AL_FORMAT_MONO16, pcm.data(),
                     static_cast<ALsizei>(pcm.size() * sizeof(int16_t)), clip.sampleRate);
        if (alGetError() != AL_NO_ERROR) {
            engine::Log::Error("Audio: OpenAL refused the samples of the clip '{}'; it plays silently", clip.name);
            alDeleteBuffers(1, &buffer);
            buffer = 0;
        }
    }
    // An empty or refused clip still takes an entry, 0, so ids keep matching positions: the third
    // clip is id 3 at _buffers[2]. Play answers NoVoice for such a clip.
    _buffers.push_back(buffer);
    return static_cast<engine::ClipId>(_buffers.size());
}

// Reuses a source that has finished or never started; a paused one stays taken. The pointer is
// good only until the next call, as push_back may move the voices.
OpenAlAudioDevice::Voice* OpenAlAudioDevice::FreeVoice() {
    for (Voice& voice : _voices) {
        ALint state = AL_STOPPED;
        alGetSourcei(voice.source, AL_SOURCE_STATE, &state);
        if (state == AL_STOPPED || state == AL_INITIAL) return &voice;
    }
    if (_voices.size() >= static_cast<std::size_t>(kMaxVoices)) return nullptr;
    Voice voice;
    // Clears any older error, so the check below speaks for alGenSources alone.
    alGetError();
    alGenSources(1, &voice.source);
    if (alGetError() != AL_NO_ERROR) return nullptr;  // the device's own limit
    // Relative to the listener at distance zero, so a mono clip is neither panned nor attenuated.
    alSourcei(voice.source, AL_SOURCE_RELATIVE, AL_TRUE);
    alSource3f(voice.source, AL_POSITION, 0.0f, 0.0f, 0.0f);
    _voices.push_back(voice);
    return &_voices.back();
}

engine::VoiceId OpenAlAudioDevice::Play(engine::ClipId clip, float volume, bool loop) {
    if (clip == 0 || clip > _buffers.size() || _buffers[clip - 1] == 0) return engine::NoVoice;
    Voice* voice = FreeVoice();
    if (voice == nullptr) return engine::NoVoice;
    // Makes ids from the slot's earlier sounds stale. The mask keeps 24 bits, so the shift below
    // loses nothing and SourceOf can compare for equality.
    voice->generation = (voice->generation + 1) & ((1u << (32 - kSlotBits)) - 1);
    alSourceStop(voice->source);
    alSourcei(voice->source, AL_BUFFER, static_cast<ALint>(_buffers[clip - 1]));
    alSourcei(voice->source, AL_LOOPING, loop ? AL_TRUE : AL_FALSE);
    alSourcef(voice->source, AL_GAIN, volume);
    alSourcePlay(voice->source);
    const auto slot = static_cast<uint32_t>(voice - _voices.data());
    // Slot 2 at generation 5 gives 5 * 256 + 3 = 1283. The + 1 keeps an id from being 0, even when
    // the generation wraps to 0.
    return (voice->generation << kSlotBits) | (slot + 1);
}

unsigned OpenAlAudioDevice::SourceOf(engine::VoiceId voice) const {
    // For 1283 this is 3 - 1 = slot 2, and the shift gives generation 5. Low bits of 0 wrap to the
    // largest uint32_t and fail the range check.
    const uint32_t slot = (voice & kSlotMask) - 1;
    if (slot >= _voices.size() || _voices[slot].generation != (voice >> kSlotBits)) return 0;
    return _voices[slot].source;
}

void OpenAlAudioDevice::SetVolume(engine::VoiceId voice, float volume) {
    if (const unsigned source = SourceOf(voice)) alSourcef(source, AL_GAIN, volume);
}

// The state is checked because alSourcePlay restarts a source that is already playing and would
// replay a finished one; only a paused one resumes where it stood.
void OpenAlAudioDevice::SetPaused(engine::VoiceId voice, bool paused) {
    const unsigned source = SourceOf(voice);
    if (source == 0) return;
    ALint state = AL_STOPPED;
    alGetSourcei(source, AL_SOURCE_STATE, &state);
    if (paused && state == AL_PLAYING) alSourcePause(source);
    if (!paused && state == AL_PAUSED) alSourcePlay(source);
}

void OpenAlAudioDevice::Stop(engine::VoiceId voice) {
    if (const unsigned source = SourceOf(voice)) alSourceStop(source);
}

// A paused voice counts as playing, so false means finished, stopped or replaced.
bool OpenAlAudioDevice::IsPlaying(engine::VoiceId voice) const {
    const unsigned source = SourceOf(voice);
    if (source == 0) return false;
    ALint state = AL_STOPPED;
    alGetSourcei(source, AL_SOURCE_STATE, &state);
    return state == AL_PLAYING || state == AL_PAUSED;
}

void OpenAlAudioDevice::Render([[maybe_unused]] std::span<float> stereo) {
    if (!_loopback) throw std::logic_error("OpenAlAudioDevice::Render: not a loopback device");
#ifdef MIDGES_OPENAL_LOOPBACK
    static const auto render =
        reinterpret_cast<LPALCRENDERSAMPLESSOFT>(alcGetProcAddress(nullptr, "alcRenderSamplesSOFT"));
    // OpenAL counts frames, not floats: a span of 882 floats asks for 441 frames, 10 ms at
    // kLoopbackRate.
    render(_device, stereo.data(), static_cast<ALCsizei>(stereo.size() / 2));
#endif
}

}  // namespace backend
