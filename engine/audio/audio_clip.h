#pragma once
// A sound decoded once from a file under assets/ and uploaded to the audio device: its name
// (the path without extension, "sounds/click"), its length in seconds and its id on the device.
// Clips are shared and never change; a field holding one names it in a data file, or is null:
//
//     "components": [{"type": "AudioButton", "_audioClip": "sounds/click"}]

#include <memory>
#include <string>
#include <utility>

#include "engine/platform/audio_device.h"
#include "engine/scene/codecs.h"

namespace engine {

class AudioClip {
public:
    AudioClip(std::string name, ClipId id, float length) : _name(std::move(name)), _id(id), _length(length) {}

    const std::string& Name() const { return _name; }
    ClipId Id() const { return _id; }
    float Length() const { return _length; }

private:
    std::string _name;
    ClipId _id;
    float _length;
};

using AudioClipRef = std::shared_ptr<const AudioClip>;

template <>
struct Codec<AudioClipRef> : PlainCopy<AudioClipRef> {
    // Loads the clip through the audio system of the world the file is read into; a missing or
    // broken file fails at the field.
    static void Read(AudioClipRef& out, const Json& value, ReadContext& context, const std::string& path);
    static Json Write(const AudioClipRef& clip) { return clip ? Json(clip->Name()) : Json(nullptr); }
};

}  // namespace engine
