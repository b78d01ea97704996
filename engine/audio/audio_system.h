#pragma once
// The engine's audio: the device sounds play on and the clips loaded for it. A clip is loaded
// by name from assets/<name>.wav, .ogg or .flac (first found), decoded once and cached for the
// life of the system. The runtime owns one and advances it once per frame; while it exists it
// is the active system, through which audio sources and clip fields reach the device.

#include <filesystem>
#include <string>
#include <string_view>
#include <unordered_map>

#include "engine/audio/audio_clip.h"
#include "engine/platform/audio_device.h"

namespace engine {

class AudioSystem {
public:
    AudioSystem(AudioDevice& device, std::filesystem::path assetRoot);
    AudioSystem(const AudioSystem&) = delete;
    AudioSystem& operator=(const AudioSystem&) = delete;
    ~AudioSystem();

    // The most recently made system still alive, or nullptr.
    static AudioSystem* Active() { return s_active; }

    AudioDevice& Device() const { return _device; }
    // The clip `name` ("sounds/click"). Raises std::runtime_error naming the file when none of
    // the three files exists or the file does not decode.
    AudioClipRef Clip(std::string_view name);
    // With the frame's unscaled time: the silent device's voices advance by it.
    void Advance(float unscaledSeconds) { _device.Advance(unscaledSeconds); }

private:
    static inline AudioSystem* s_active = nullptr;

    AudioDevice& _device;
    std::filesystem::path _assetRoot;
    AudioSystem* _previous;
    std::unordered_map<std::string, AudioClipRef> _clips;
};

}  // namespace engine
