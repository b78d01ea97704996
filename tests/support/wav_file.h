#pragma once
// Sound files for tests: 16-bit PCM WAV bytes of a sine tone, or of no samples at all.

#include <string>

namespace testing_support {

// `seconds` of a sine at `frequency` Hz and peak `amplitude`, mono.
std::string ToneWav(float seconds, float amplitude = 0.5f, float frequency = 440.0f, int sampleRate = 22050);

}  // namespace testing_support
