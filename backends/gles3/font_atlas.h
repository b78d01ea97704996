#pragma once
// Text from a TrueType font: each glyph baked once as a signed distance field into one
// single-channel atlas, so a label stays sharp at any size, and text laid out into glyph quads
// in em units (1 = the font size) around an anchor.

#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/platform/frame_packet.h"

namespace backend {

struct GlyphQuad {
    float x0 = 0, y0 = 0, x1 = 0, y1 = 0;  // em units, y up
    float u0 = 0, v0 = 0, u1 = 0, v1 = 0;  // atlas coordinates, v0 at the top edge y1
};

class FontAtlas {
public:
    // Throws std::runtime_error naming `name` when the bytes are no usable font.
    FontAtlas(std::string_view fontBytes, const std::string& name);

    // Lines split at '\n', each placed by `align` about x = 0 (Left: starting there), the block
    // centred vertically on y = 0. UTF-8; a character the atlas lacks shows as '?'.
    void Layout(std::string_view text, engine::TextAlign align, std::vector<GlyphQuad>& out) const;

    int Width() const { return _width; }
    int Height() const { return _height; }
    // Rows from the top; 128 is the glyph's outline.
    const std::vector<uint8_t>& Pixels() const { return _pixels; }

private:
    friend class AtlasBaker;

    struct Glyph {
        float advance = 0;
        GlyphQuad quad;  // relative to the pen on the baseline
        int index = 0;   // the font's glyph index, for kerning
    };

    const Glyph& Find(uint32_t codepoint) const;
    float Kern(int previous, int next) const;
    float LineWidth(std::string_view line) const;

    float _capHeight = 0;  // em units
    float _lineHeight = 0;
    std::unordered_map<uint32_t, Glyph> _glyphs;
    std::unordered_map<uint64_t, float> _kerning;  // pairs of glyph indices
    int _width = 0;
    int _height = 0;
    std::vector<uint8_t> _pixels;
};

}  // namespace backend
