#pragma once
// Text from a TrueType font: each glyph baked as a signed distance field into one
// single-channel atlas, so a label stays sharp at any size, and text laid out into glyph quads
// in em units (1 = the font size) around an anchor. Glyphs are baked the first time a text
// uses them: a distance field costs far more than drawing it, and a screen shows few glyphs.

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/core/maths.h"
#include "engine/platform/frame_packet.h"

struct stbtt_fontinfo;

namespace backend {

struct GlyphQuad {
    float x0 = 0, y0 = 0, x1 = 0, y1 = 0;  // em units, y up
    float u0 = 0, v0 = 0, u1 = 0, v1 = 0;  // atlas coordinates, v0 at the top edge y1
};

class FontAtlas {
public:
    // Throws std::runtime_error naming `name` when the bytes are no usable font (see
    // font_check.h); nothing reaches the rasteriser before they pass.
    FontAtlas(std::string fontBytes, const std::string& name);
    // No font: every text lays out as nothing, for a host whose font was refused.
    FontAtlas();
    ~FontAtlas();
    FontAtlas(const FontAtlas&) = delete;
    FontAtlas& operator=(const FontAtlas&) = delete;

    // Lines split at '\n', each placed by `align` about x = 0 (Left: starting there), the block
    // centred vertically on the capitals' middle at y = 0. UTF-8; a character the font lacks,
    // or that no longer fits the atlas, shows as '?'.
    void Layout(std::string_view text, engine::TextAlign align, std::vector<GlyphQuad>& out);
    // The room Layout's text takes, in em: its widest line's advance, and a line's height for
    // each line (so descenders count).
    engine::Vector2 Extent(std::string_view text);
    // How much the distance field's value (0..1) falls per em outwards from a glyph's edge.
    static float FieldPerEm();
    // The widest rim around a glyph that the field's padding holds, in em.
    static float MaxOutlineEm();

    int Width() const { return kWidth; }
    int Height() const { return kHeight; }
    // Rows from the top; 128 is the glyph's outline.
    const std::vector<uint8_t>& Pixels() const { return _pixels; }
    // Whether glyphs were baked since the last call; clears the flag.
    bool TakeChanged();

private:
    static constexpr int kWidth = 512;
    static constexpr int kHeight = 1024;

    struct Glyph {
        float advance = 0;
        GlyphQuad quad;  // relative to the pen on the baseline; empty for blanks
        int index = 0;   // the font's glyph index
    };

    const Glyph& Find(uint32_t codepoint);
    bool Bake(uint32_t codepoint);
    bool Place(Glyph& glyph, const uint8_t* field, int w, int h, int xoff, int yoff);
    float Kern(int previous, int next);
    float LineWidth(std::string_view line);

    std::string _bytes;  // the font reads from them for as long as it lives
    std::unique_ptr<stbtt_fontinfo> _font;  // empty: no text
    float _bakeScale = 1.0f;
    float _capHeight = 0;  // em units
    float _lineHeight = 0;
    std::unordered_map<uint32_t, Glyph> _glyphs;
    std::unordered_map<uint64_t, float> _kerning;  // by pair of glyph indices, as looked up
    std::vector<uint8_t> _pixels;
    int _penX = 0;  // where the next glyph goes: rows of glyphs from the top
    int _penY = 0;
    int _rowHeight = 0;
    bool _changed = true;
};

}  // namespace backend
