#pragma once
// The largest inputs the game takes from its files, written once: every reader checks what a
// file declares against these before it allocates for it, and a refusal names the file and the
// limit. A few bytes of a file can declare gigabytes, so the declared size is what counts.

#include <cstddef>
#include <cstdint>

namespace engine::limits {

// OpenGL ES 3.0 guarantees textures of this side and no larger; at 4 bytes a pixel the decode
// of the largest stays near 16 MB.
inline constexpr int kLargestTextureSide = 2048;

// The game's sounds are effects and a music loop of half a minute: a minute at 96 kHz in stereo
// decodes to 46 MB of float samples.
inline constexpr double kLongestSoundSeconds = 60.0;
inline constexpr int kHighestSampleRate = 96000;

// The bundled font is 0.7 MB; a font file is read whole and parsed in place.
inline constexpr std::size_t kLargestFontBytes = 16u << 20;

// An input script is read line by line: a line, and the whole script, end here.
inline constexpr std::size_t kLongestScriptLine = 4096;
inline constexpr std::size_t kLargestScriptBytes = 16u << 20;

}  // namespace engine::limits
