// A sound file's bytes decoded by libsndfile: decoded within the longest sound, or refused with
// std::runtime_error naming the file, before its declared length is allocated.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <stdexcept>

#include "engine/audio/sound_file.h"
#include "engine/platform/input_limits.h"
#include "fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
    engine::AudioClipData clip;
    try {
        clip = engine::DecodeSound(fuzz_support::Bytes(data, size), "assets/sounds/fuzz.wav", "fuzz");
    } catch (const std::runtime_error&) {
        return 0;
    }
    const bool fits = clip.channels >= 1 && clip.channels <= 2 && clip.sampleRate > 0 &&
                      clip.sampleRate <= engine::limits::kHighestSampleRate &&
                      static_cast<double>(clip.samples.size()) / clip.channels / clip.sampleRate <=
                          engine::limits::kLongestSoundSeconds;
    if (!fits) std::abort();
    return 0;
}
