/*
 * Bakes a font's glyphs into one atlas on demand and turns text into quads that point into it.
 * Layout and Extent walk each line through NextCodepoint and Find; Find caches by codepoint and
 * sends a new one through Bake to Place, which copies the field into _pixels and raises _changed
 * for TakeChanged. The constructor must bake '?' before any lookup, because Find falls back to it.
 * Without a font, Layout and Extent return before they touch _font or the cache.
 */
#include "backends/gles3/font_atlas.h"

// Built here so the sanitizers and the fuzzer see the rasteriser that reads the font.
#define STB_TRUETYPE_IMPLEMENTATION
#define STBTT_STATIC
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wunused-function"
#pragma GCC diagnostic ignored "-Wsign-compare"
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#pragma GCC diagnostic ignored "-Wimplicit-fallthrough"
#include <stb_truetype.h>
#pragma GCC diagnostic pop

#include <algorithm>
#include <stdexcept>

#include "backends/gles3/font_check.h"

namespace backend {
namespace {

// Pixels per em in the atlas. A distance field stays sharp well above the size it was baked at,
// and a glyph's bake costs as its area: at 48 the start screen's glyphs took twice as long to
// bake as at 32, and on the software renderer that delayed its first frame by ten milliseconds.
constexpr float kBakeEm = 32.0f;
constexpr int kPadding = 4;  // pixels of distance field around each glyph
constexpr uint8_t kOnEdge = 128;
constexpr uint32_t kMissing = '?';

// The order counts: (1, 2) gives 0x0000000100000002 and (2, 1) another key. The inner casts keep a
// negative index from spreading its sign over the upper half.
uint64_t PairKey(int left, int right) {
    return (static_cast<uint64_t>(static_cast<uint32_t>(left)) << 32) | static_cast<uint32_t>(right);
}

// One codepoint from the front of `text`, which it advances; a malformed byte reads as itself.
uint32_t NextCodepoint(std::string_view& text) {
    // The text must not be empty. The lead byte's top bits give the length: 0xC3 >> 5 is 6, so two
    // bytes.
    const auto lead = static_cast<uint8_t>(text[0]);
    const int length = lead < 0x80 ? 1 : (lead >> 5) == 0x6 ? 2 : (lead >> 4) == 0xE ? 3 : (lead >> 3) == 0x1E ? 4 : 1;
    if (length == 1 || text.size() < static_cast<size_t>(length)) {
        text.remove_prefix(1);
        return lead;
    }
    // The mask drops the length bits: 0xC3 0xA9 leaves 3, then 3 << 6 | 0x29 is U+00E9.
    uint32_t codepoint = lead & (0x7Fu >> length);
    for (int i = 1; i < length; ++i) codepoint = (codepoint << 6) | (static_cast<uint8_t>(text[i]) & 0x3Fu);
    text.remove_prefix(static_cast<size_t>(length));
    return codepoint;
}

}  // namespace

FontAtlas::FontAtlas(std::string fontBytes, const std::string& name)
    : _bytes(std::move(fontBytes)), _font(std::make_unique<stbtt_fontinfo>()) {
    CheckTrueType(_bytes, name);
    const auto* data = reinterpret_cast<const unsigned char*>(_bytes.data());
    if (!stbtt_InitFont(_font.get(), data, 0)) throw std::runtime_error("gles3: font '" + name + "' is not a TrueType font");
    _pixels.assign(static_cast<size_t>(kWidth) * kHeight, 0);
    _bakeScale = stbtt_ScaleForMappingEmToPixels(_font.get(), kBakeEm);
    if (!Bake(kMissing)) throw std::runtime_error("gles3: font '" + name + "' has no glyph for '?'");

    const float scale = stbtt_ScaleForMappingEmToPixels(_font.get(), 1.0f);
    int ascent = 0, descent = 0, gap = 0;
    stbtt_GetFontVMetrics(_font.get(), &ascent, &descent, &gap);
    // The descent is negative below the baseline, so subtracting it adds: 1900, -500 and no gap
    // make 2400 font units.
    _lineHeight = static_cast<float>(ascent - descent + gap) * scale;
    int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    stbtt_GetCodepointBox(_font.get(), 'H', &x0, &y0, &x1, &y1);
    _capHeight = static_cast<float>(y1) * scale;
}

// The atlas has its full size even without a font, so Pixels still matches Width and Height.
FontAtlas::FontAtlas() : _pixels(static_cast<size_t>(kWidth) * kHeight, 0) {}

FontAtlas::~FontAtlas() = default;

// The flag starts out true, so the first call reports a change even for an atlas with no glyphs.
bool FontAtlas::TakeChanged() {
    const bool changed = _changed;
    _changed = false;
    return changed;
}

// False when the font maps the codepoint to glyph 0 or the atlas has no room; the cache is then
// left as it was.
bool FontAtlas::Bake(uint32_t codepoint) {
    const int index = stbtt_FindGlyphIndex(_font.get(), static_cast<int>(codepoint));
    if (index == 0) return false;
    Glyph glyph;
    glyph.index = index;
    int advance = 0, bearing = 0;
    stbtt_GetGlyphHMetrics(_font.get(), index, &advance, &bearing);
    glyph.advance = static_cast<float>(advance) * _bakeScale / kBakeEm;
    int w = 0, h = 0, xoff = 0, yoff = 0;
    // The field is 128 on the edge and falls by 128 / 4 = 32 a pixel, so it reaches 0 just where
    // the padding ends.
    unsigned char* field = stbtt_GetGlyphSDF(_font.get(), _bakeScale, index, kPadding, kOnEdge,
                                             static_cast<float>(kOnEdge) / kPadding, &w, &h, &xoff, &yoff);
    // A blank (a space) has no field and takes no room.
    const bool placed = field == nullptr || Place(glyph, field, w, h, xoff, yoff);
    stbtt_FreeSDF(field, nullptr);
    if (placed) _glyphs.emplace(codepoint, glyph);
    return placed;
}

// Fills the atlas in rows: a glyph that would cross the right edge opens a new row below the
// tallest one of the current row. At pen 500 a glyph 20 wide would end at 520, past 512, and so
// goes to the next row.
bool FontAtlas::Place(Glyph& glyph, const uint8_t* field, int w, int h, int xoff, int yoff) {
    if (_penX + w > kWidth) {
        _penY += _rowHeight + 1;
        _penX = 0;
        _rowHeight = 0;
    }
    if (w > kWidth || _penY + h > kHeight) return false;
    for (int row = 0; row < h; ++row) {
        std::copy_n(field + row * w, w, _pixels.begin() + (_penY + row) * kWidth + _penX);
    }
    // The rasteriser's offsets count down and the quad's y counts up, hence the signs: yoff -24
    // and h 28 give y from -4/32 = -0.125 to 24/32 = 0.75 em.
    glyph.quad = {static_cast<float>(xoff) / kBakeEm,
                  -static_cast<float>(yoff + h) / kBakeEm,
                  static_cast<float>(xoff + w) / kBakeEm,
                  -static_cast<float>(yoff) / kBakeEm,
                  static_cast<float>(_penX) / kWidth,
                  static_cast<float>(_penY) / kHeight,
                  static_cast<float>(_penX + w) / kWidth,
                  static_cast<float>(_penY + h) / kHeight};
    // The empty column keeps a blended sample at this quad's edge from taking in the next glyph.
    _penX += w + 1;
    _rowHeight = std::max(_rowHeight, h);
    _changed = true;
    return true;
}

// The reference stays valid while further glyphs are baked, since an unordered_map does not move
// its elements when it grows.
const FontAtlas::Glyph& FontAtlas::Find(uint32_t codepoint) {
    auto found = _glyphs.find(codepoint);
    if (found != _glyphs.end()) return found->second;
    // Looked up once: a character that cannot be baked stays '?'.
    if (!Bake(codepoint)) _glyphs.emplace(codepoint, _glyphs.at(kMissing));
    return _glyphs.at(codepoint);
}

// A negative previous index marks the start of a line, where there is nothing to kern against.
float FontAtlas::Kern(int previous, int next) {
    if (previous < 0) return 0.0f;
    // One lookup finds the pair or reserves its place; the font is asked only for a new pair.
    const auto [pair, added] = _kerning.try_emplace(PairKey(previous, next), 0.0f);
    if (added) {
        pair->second = static_cast<float>(stbtt_GetGlyphKernAdvance(_font.get(), previous, next)) * _bakeScale / kBakeEm;
    }
    return pair->second;
}

// Must advance just as Layout's pen does, or centred and right-aligned lines would miss their
// anchor.
float FontAtlas::LineWidth(std::string_view line) {
    float width = 0;
    int previous = -1;
    while (!line.empty()) {
        const Glyph& glyph = Find(NextCodepoint(line));
        width += Kern(previous, glyph.index) + glyph.advance;
        previous = glyph.index;
    }
    return width;
}

engine::Vector2 FontAtlas::Extent(std::string_view text) {
    if (!_font) return {0.0f, 0.0f};
    float widest = 0;
    float lines = 1;
    while (true) {
        // Without a newline substr takes the rest, so an empty text still counts as one line, and
        // "a\n" as two.
        const size_t end = text.find('\n');
        widest = std::max(widest, LineWidth(text.substr(0, end)));
        if (end == std::string_view::npos) break;
        text.remove_prefix(end + 1);
        ++lines;
    }
    return {widest, lines * _lineHeight};
}

float FontAtlas::FieldPerEm() {
    // 32 pixels per em times 32 steps per pixel, over 255, is about 4.02.
    return kBakeEm * (static_cast<float>(kOnEdge) / kPadding) / 255.0f;
}

float FontAtlas::MaxOutlineEm() {
    // One pixel short of the padding, 3/32 or about 0.094 em, so a rim ends before the field is
    // cut off.
    return static_cast<float>(kPadding - 1) / kBakeEm;
}

void FontAtlas::Layout(std::string_view text, engine::TextAlign align, std::vector<GlyphQuad>& out) {
    if (!_font) return;
    const auto lines = static_cast<float>(std::count(text.begin(), text.end(), '\n') + 1);
    // From the top of the first line's capitals to the last baseline. With two lines, a line
    // height of 1.2 and capitals of 0.7 it is 1.9; the baselines fall at 0.25 and -0.95, and the
    // capitals reach from 0.95 to -0.95.
    const float blockHeight = (lines - 1.0f) * _lineHeight + _capHeight;
    float baseline = blockHeight * 0.5f - _capHeight;
    while (true) {
        const size_t end = text.find('\n');
        std::string_view line = text.substr(0, end);
        const float width = LineWidth(line);
        float pen = align == engine::TextAlign::Left ? 0.0f : align == engine::TextAlign::Center ? -width * 0.5f : -width;
        int previous = -1;
        while (!line.empty()) {
            const Glyph& glyph = Find(NextCodepoint(line));
            pen += Kern(previous, glyph.index);
            // Blanks have an empty quad: they move the pen but add nothing to draw.
            if (glyph.quad.x1 > glyph.quad.x0) {
                GlyphQuad q = glyph.quad;
                q.x0 += pen;
                q.x1 += pen;
                q.y0 += baseline;
                q.y1 += baseline;
                out.push_back(q);
            }
            pen += glyph.advance;
            previous = glyph.index;
        }
        if (end == std::string_view::npos) break;
        text.remove_prefix(end + 1);
        baseline -= _lineHeight;
    }
}

}  // namespace backend
