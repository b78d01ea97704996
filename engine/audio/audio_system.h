#pragma once
// The engine's audio: the device sounds play on and the clips loaded for it. A clip is loaded
// by name from <name>.wav, .ogg or .flac (first found) of the platform's file source, decoded
// once and cached for the life of the system. The runtime owns one, advances it once per frame
// and lends it to the world, through whose services audio sources and clip fields reach it.

#include <string>
#include <string_view>
#include <unordered_map>

#include "engine/audio/audio_clip.h"
#include "engine/platform/audio_device.h"
#include "engine/platform/file_source.h"

namespace engine {

class AudioSystem {
public:
    // Both outlive the system.
    AudioSystem(AudioDevice& device, const FileSource& files) : _device(device), _files(files) {}
    AudioSystem(const AudioSystem&) = delete;
    AudioSystem& operator=(const AudioSystem&) = delete;

    AudioDevice& Device() const { return _device; }
    // The clip `name` ("sounds/click"). Raises std::runtime_error naming the file when none of
    // the three files exists or the file does not read or decode.
    AudioClipRef Clip(std::string_view name);
    // With the frame's unscaled time: the silent device's voices advance by it.
    void Advance(float unscaledSeconds) { _device.Advance(unscaledSeconds); }

private:
    AudioDevice& _device;
    const FileSource& _files;
    std::unordered_map<std::string, AudioClipRef> _clips;
};

}  // namespace engine
