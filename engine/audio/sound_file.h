#pragma once
// Decoding of sound files (WAV, OGG Vorbis, FLAC) with libsndfile.

#include <filesystem>
#include <string>

#include "engine/platform/audio_device.h"

namespace engine {

// The whole file as float samples. Raises std::runtime_error naming the file and what is wrong
// with it.
AudioClipData DecodeSoundFile(const std::filesystem::path& file, std::string displayName,
                              std::string clipName);

}  // namespace engine
