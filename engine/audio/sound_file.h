#pragma once
// Decoding of sound files (WAV, OGG Vorbis, FLAC) with libsndfile, from the bytes of the file.

#include <string>
#include <string_view>

#include "engine/platform/audio_device.h"

namespace engine {

enum class SoundPart { Samples, HeaderOnly };

// The file's rate, channels and length, and with SoundPart::Samples its whole sound as float
// samples. Raises std::runtime_error naming the file (`displayName`) and what is wrong with it;
// a header alone does not show samples missing from the end.
AudioClipData DecodeSound(std::string_view bytes, const std::string& displayName, std::string clipName,
                          SoundPart part = SoundPart::Samples);

}  // namespace engine
