// A font's bytes checked, then, when they pass, handed to the rasteriser (stb_truetype, built into
// the font atlas) to bake and lay out text, accented and composite glyphs among it: a font that
// passes the check must never make the rasteriser read out of bounds, recurse without end or
// abort. A refusal is std::runtime_error.

#include <cstddef>
#include <cstdint>
#include <stdexcept>
#include <string>
#include <vector>

#include "backends/gles3/font_atlas.h"
#include "fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
    std::vector<backend::GlyphQuad> quads;
    try {
        backend::FontAtlas atlas(std::string(fuzz_support::Bytes(data, size)), "fonts/fuzz.ttf");
        atlas.Layout("LEVEL 12 +3 x2 -1\nWin! \xC3\xA9\xC3\x96\xC3\xA5 \xF0\x9F\x90\x9B", engine::TextAlign::Center, quads);
        atlas.Extent("Tap to play");
    } catch (const std::runtime_error&) {
    }
    return 0;
}
