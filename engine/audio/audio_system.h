#pragma once
// The engine's audio: the device sounds play on and the clips loaded for it. A clip is named
// by <name>.wav, .ogg or .flac (the first found) of the platform's file source and read when it
// first plays: decoded and uploaded to a device with output, only its header read for the
// silent one, which needs no more than the length. Either stays for the life of the system, so
// a short effect decodes once and a run that plays no sound decodes none. The runtime owns one,
// advances it once per frame and lends it to the world, through whose services audio sources
// and clip fields reach it.

#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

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
    // The clip `name` ("sounds/click"), its file not yet read. Raises std::runtime_error naming
    // the files looked for when none of the three exists.
    AudioClipRef Clip(std::string_view name);
    // `clip` (one of this system's) on the device, its file read at the first call. Null when the
    // file does not read or decode: that is logged once as an error naming the file, and the clip
    // stays silent.
    const LoadedClip* Load(const AudioClip& clip);
    // With the frame's unscaled time: the silent device's voices advance by it.
    void Advance(float unscaledSeconds) { _device.Advance(unscaledSeconds); }

private:
    struct Entry {
        std::string file;  // relative to the asset root
        std::optional<LoadedClip> loaded;
        bool failed = false;
    };

    LoadedClip Read(const AudioClip& clip, const std::string& file);

    AudioDevice& _device;
    const FileSource& _files;
    std::unordered_map<std::string, AudioClipRef> _clips;
    std::vector<Entry> _entries;  // by the clips' slots
};

}  // namespace engine
