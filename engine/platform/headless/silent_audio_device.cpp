/*
 * Keeps time for sounds without producing any. CreateClip stores each clip's length, Play claims
 * an idle voice slot for it, and Advance moves the positions on until voices end or loop. A voice
 * id packs the slot with a generation count, so the other calls ignore an id whose slot has since
 * been reused.
 */
#include "engine/platform/headless/silent_audio_device.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

#include "engine/core/log.h"

namespace engine {

SilentAudioDevice::SilentAudioDevice(int voices) {
    if (voices < 1 || static_cast<uint32_t>(voices) >= kSlotMask) {
        throw std::invalid_argument("SilentAudioDevice: voices must be between 1 and 1022");
    }
    _voices.resize(static_cast<std::size_t>(voices));
}

void SilentAudioDevice::Announce() {
    if (_announced) return;
    _announced = true;
    Log::Info("Audio: no audio device; sounds play silently, for their length");
}

ClipId SilentAudioDevice::CreateClip(const AudioClipData& clip) {
    Announce();
    // 24000 frames at 48000 Hz last 0.5 s; without a sample rate the length is 0.
    _clipLengths.push_back(
        clip.sampleRate > 0 ? static_cast<float>(clip.frames) / static_cast<float>(clip.sampleRate) : 0.0f);
    return static_cast<ClipId>(_clipLengths.size());
}

VoiceId SilentAudioDevice::Play(ClipId clip, float volume, bool loop) {
    if (clip == 0 || clip > _clipLengths.size()) return NoVoice;
    const auto idle = std::find_if(_voices.begin(), _voices.end(), [](const Voice& v) { return !v.playing; });
    if (idle == _voices.end()) return NoVoice;
    Voice& voice = *idle;
    // A new generation makes the slot's older ids stale. The first Play in slot 0 returns 1 << 10
    // | 1 = 1025, the next one there 2049.
    voice.generation = (voice.generation + 1) & ((1u << (32 - kSlotBits)) - 1);
    voice.length = _clipLengths[clip - 1];
    // A clip of zero length still gets an id, but its voice is over at once.
    voice.playing = voice.length > 0.0f;
    voice.paused = false;
    voice.loop = loop;
    voice.volume = volume;
    voice.position = 0.0f;
    const auto slot = static_cast<uint32_t>(idle - _voices.begin());
    return (voice.generation << kSlotBits) | (slot + 1);
}

void SilentAudioDevice::SetVolume(VoiceId voice, float volume) {
    if (Voice* found = Find(voice)) found->volume = volume;
}

void SilentAudioDevice::SetPaused(VoiceId voice, bool paused) {
    if (Voice* found = Find(voice)) found->paused = paused;
}

void SilentAudioDevice::Stop(VoiceId voice) {
    if (Voice* found = Find(voice)) found->playing = false;
}

void SilentAudioDevice::Advance(float seconds) {
    Announce();
    if (seconds <= 0.0f) return;
    for (Voice& voice : _voices) {
        // A paused voice keeps its position and still occupies its slot.
        if (!voice.playing || voice.paused) continue;
        voice.position += seconds;
        if (voice.position < voice.length) continue;
        if (voice.loop) {
            // Carries the overshoot into the next round: 0.6 s into a 0.5 s clip becomes 0.1 s.
            voice.position = std::fmod(voice.position, voice.length);
        } else {
            voice.playing = false;
        }
    }
}

float SilentAudioDevice::Volume(VoiceId voice) const {
    const Voice* found = Find(voice);
    // An ended voice's id still finds its slot until Play reuses it, hence the check of playing.
    return found != nullptr && found->playing ? found->volume : 0.0f;
}

bool SilentAudioDevice::IsPaused(VoiceId voice) const {
    const Voice* found = Find(voice);
    return found != nullptr && found->playing && found->paused;
}

int SilentAudioDevice::PlayingCount() const {
    return static_cast<int>(
        std::count_if(_voices.begin(), _voices.end(), [](const Voice& v) { return v.playing; }));
}

}  // namespace engine
