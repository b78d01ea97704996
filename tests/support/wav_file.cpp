/*
 * Builds a WAV file in memory: a 44-byte header, then the sine samples, with numbers written low
 * byte first.
 */
#include "support/wav_file.h"

#include <cmath>
#include <cstdint>
#include <numbers>

namespace testing_support {
namespace {

void Put(std::string& out, uint32_t value, int bytes) {
    for (int i = 0; i < bytes; ++i) out.push_back(static_cast<char>((value >> (8 * i)) & 0xFF));
}

}  // namespace

std::string ToneWav(float seconds, float amplitude, float frequency, int sampleRate) {
    const auto frames = static_cast<uint32_t>(std::lround(seconds * static_cast<float>(sampleRate)));
    std::string wav = "RIFF";
    // This size leaves out the first 8 bytes: 22050 frames give 44100 data bytes and 44136 here.
    Put(wav, 36 + frames * 2, 4);
    wav += "WAVEfmt ";
    Put(wav, 16, 4);
    Put(wav, 1, 2);  // PCM
    Put(wav, 1, 2);  // mono
    Put(wav, static_cast<uint32_t>(sampleRate), 4);
    Put(wav, static_cast<uint32_t>(sampleRate) * 2, 4);
    Put(wav, 2, 2);
    Put(wav, 16, 2);
    wav += "data";
    Put(wav, frames * 2, 4);
    for (uint32_t i = 0; i < frames; ++i) {
        const double t = static_cast<double>(i) / sampleRate;
        const double sample = amplitude * std::sin(2.0 * std::numbers::pi * frequency * t);
        // Amplitude must stay within 1 to fit 16 bits. A sample of -1 widens to 0xFFFFFFFF, and
        // Put keeps its low two bytes.
        Put(wav, static_cast<uint32_t>(static_cast<int16_t>(std::lround(sample * 32767.0))), 2);
    }
    return wav;
}

}  // namespace testing_support
