#pragma once
// Decoding of sound files (WAV, OGG Vorbis, FLAC) with libsndfile, from the bytes of the file.

#include <string>
#include <string_view>

#include "engine/platform/audio_device.h"

namespace engine {

// The whole file as float samples. Raises std::runtime_error naming the file (`displayName`)
// and what is wrong with it.
AudioClipData DecodeSound(std::string_view bytes, const std::string& displayName, std::string clipName);

}  // namespace engine
