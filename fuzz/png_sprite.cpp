// A sprite's PNG bytes decoded for the renderer: decoded within the largest texture, or refused
// with std::runtime_error. stb_image is built into the codec, so its reads are checked too.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <stdexcept>

#include "backends/png/png_codec.h"
#include "engine/platform/input_limits.h"
#include "fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
    engine::ImageData image;
    try {
        image = backend::DecodePng(fuzz_support::Bytes(data, size), "sprites/fuzz.png");
    } catch (const std::runtime_error&) {
        return 0;
    }
    constexpr int kSide = engine::limits::kLargestTextureSide;
    const bool fits = image.width > 0 && image.height > 0 && image.width <= kSide && image.height <= kSide;
    if (!fits || image.pixels.size() != static_cast<std::size_t>(image.width) * image.height * 4) std::abort();
    return 0;
}
