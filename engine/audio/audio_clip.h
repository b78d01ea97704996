#pragma once
// A sound of a file under assets/, by name (the path without extension, "sounds/click"). Clips
// are shared and never change; the audio system they come from reads the file when one first
// plays. A field holding one names it in a data file, or is null:
//
//     "components": [{"type": "AudioButton", "_audioClip": "sounds/click"}]

#include <cstddef>
#include <memory>
#include <string>
#include <utility>

#include "engine/platform/audio_device.h"
#include "engine/scene/codecs.h"

namespace engine {

class AudioClip {
public:
    const std::string& Name() const { return _name; }

private:
    friend class AudioSystem;
    AudioClip(std::string name, std::size_t slot) : _name(std::move(name)), _slot(slot) {}

    std::string _name;
    std::size_t _slot;  // in the clips of its audio system
};

using AudioClipRef = std::shared_ptr<const AudioClip>;

// A clip as the audio device holds it.
struct LoadedClip {
    ClipId id;
    float length;  // seconds
};

template <>
struct Codec<AudioClipRef> : PlainCopy<AudioClipRef> {
    // The clip of the audio system of the world the file is read into; a name with no sound file
    // fails at the field.
    static void Read(AudioClipRef& out, const Json& value, ReadContext& context, const std::string& path);
    static Json Write(const AudioClipRef& clip) { return clip ? Json(clip->Name()) : Json(nullptr); }
};

}  // namespace engine
