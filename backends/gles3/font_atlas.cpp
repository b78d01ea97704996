#include "backends/gles3/font_atlas.h"

#include <stb_truetype.h>

#include <algorithm>
#include <cmath>
#include <stdexcept>

namespace backend {
namespace {

constexpr float kBakeEm = 48.0f;  // pixels per em in the atlas
constexpr int kPadding = 6;       // pixels of distance field around each glyph
constexpr int kAtlasWidth = 512;
constexpr uint8_t kOnEdge = 128;
constexpr uint32_t kMissing = '?';
// ASCII, and the multiplication sign a gate may show.
constexpr uint32_t kExtraCodepoints[] = {0x00D7};

uint64_t PairKey(int left, int right) {
    return (static_cast<uint64_t>(static_cast<uint32_t>(left)) << 32) | static_cast<uint32_t>(right);
}

// One codepoint from the front of `text`, which it advances; a malformed byte reads as itself.
uint32_t NextCodepoint(std::string_view& text) {
    const auto lead = static_cast<uint8_t>(text[0]);
    const int length = lead < 0x80 ? 1 : (lead >> 5) == 0x6 ? 2 : (lead >> 4) == 0xE ? 3 : (lead >> 3) == 0x1E ? 4 : 1;
    if (length == 1 || text.size() < static_cast<size_t>(length)) {
        text.remove_prefix(1);
        return lead;
    }
    uint32_t codepoint = lead & (0x7Fu >> length);
    for (int i = 1; i < length; ++i) codepoint = (codepoint << 6) | (static_cast<uint8_t>(text[i]) & 0x3Fu);
    text.remove_prefix(static_cast<size_t>(length));
    return codepoint;
}

}  // namespace

// Lays the glyphs' distance fields into rows of the atlas.
class AtlasBaker {
public:
    AtlasBaker(FontAtlas& atlas, const stbtt_fontinfo& font) : _atlas(atlas), _font(font) {
        _scale = stbtt_ScaleForMappingEmToPixels(&_font, kBakeEm);
    }

    void Add(uint32_t codepoint) {
        const int index = stbtt_FindGlyphIndex(&_font, static_cast<int>(codepoint));
        if (index == 0 && codepoint != ' ') return;
        FontAtlas::Glyph glyph;
        glyph.index = index;
        int advance = 0;
        int bearing = 0;
        stbtt_GetGlyphHMetrics(&_font, index, &advance, &bearing);
        glyph.advance = static_cast<float>(advance) * _scale / kBakeEm;
        int w = 0, h = 0, xoff = 0, yoff = 0;
        unsigned char* field = stbtt_GetGlyphSDF(&_font, _scale, index, kPadding, kOnEdge,
                                                 static_cast<float>(kOnEdge) / kPadding, &w, &h, &xoff, &yoff);
        if (field != nullptr) {
            Place(glyph, field, w, h, xoff, yoff);
            stbtt_FreeSDF(field, nullptr);
        }
        _atlas._glyphs.emplace(codepoint, glyph);
    }

    void Finish() {
        _atlas._width = kAtlasWidth;
        _atlas._height = _y + _rowHeight;
        _atlas._pixels.assign(static_cast<size_t>(_atlas._width) * static_cast<size_t>(_atlas._height), 0);
        for (const Pending& p : _pending) {
            for (int row = 0; row < p.h; ++row) {
                std::copy_n(p.field.begin() + row * p.w, p.w,
                            _atlas._pixels.begin() + (p.y + row) * _atlas._width + p.x);
            }
        }
        const auto w = static_cast<float>(_atlas._width);
        const auto h = static_cast<float>(_atlas._height);
        for (auto& [codepoint, glyph] : _atlas._glyphs) {
            glyph.quad.u0 /= w;
            glyph.quad.u1 /= w;
            glyph.quad.v0 /= h;
            glyph.quad.v1 /= h;
        }
    }

private:
    struct Pending {
        int x, y, w, h;
        std::vector<uint8_t> field;
    };

    void Place(FontAtlas::Glyph& glyph, const unsigned char* field, int w, int h, int xoff, int yoff) {
        if (_x + w > kAtlasWidth) {
            _y += _rowHeight + 1;
            _x = 0;
            _rowHeight = 0;
        }
        _pending.push_back({_x, _y, w, h, std::vector<uint8_t>(field, field + w * h)});
        glyph.quad = {static_cast<float>(xoff) / kBakeEm, -static_cast<float>(yoff + h) / kBakeEm,
                      static_cast<float>(xoff + w) / kBakeEm, -static_cast<float>(yoff) / kBakeEm,
                      static_cast<float>(_x), static_cast<float>(_y), static_cast<float>(_x + w),
                      static_cast<float>(_y + h)};
        _x += w + 1;
        _rowHeight = std::max(_rowHeight, h);
    }

    FontAtlas& _atlas;
    const stbtt_fontinfo& _font;
    float _scale = 1.0f;
    int _x = 0;
    int _y = 0;
    int _rowHeight = 0;
    std::vector<Pending> _pending;
};

FontAtlas::FontAtlas(std::string_view fontBytes, const std::string& name) {
    stbtt_fontinfo font;
    const auto* data = reinterpret_cast<const unsigned char*>(fontBytes.data());
    if (fontBytes.size() < 12 || stbtt_GetFontOffsetForIndex(data, 0) < 0 || !stbtt_InitFont(&font, data, 0)) {
        throw std::runtime_error("gles3: font '" + name + "' is not a TrueType font");
    }
    if (stbtt_FindGlyphIndex(&font, static_cast<int>(kMissing)) == 0) {
        throw std::runtime_error("gles3: font '" + name + "' has no glyph for '?'");
    }
    AtlasBaker baker(*this, font);
    for (uint32_t c = 32; c < 127; ++c) baker.Add(c);
    for (uint32_t c : kExtraCodepoints) baker.Add(c);
    baker.Finish();

    const float scale = stbtt_ScaleForMappingEmToPixels(&font, 1.0f);
    int ascent = 0, descent = 0, gap = 0;
    stbtt_GetFontVMetrics(&font, &ascent, &descent, &gap);
    _lineHeight = static_cast<float>(ascent - descent + gap) * scale;
    int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    stbtt_GetCodepointBox(&font, 'H', &x0, &y0, &x1, &y1);
    _capHeight = static_cast<float>(y1) * scale;
    for (const auto& [left, a] : _glyphs) {
        for (const auto& [right, b] : _glyphs) {
            const int kern = stbtt_GetGlyphKernAdvance(&font, a.index, b.index);
            if (kern != 0) _kerning.emplace(PairKey(a.index, b.index), static_cast<float>(kern) * scale);
        }
    }
}

const FontAtlas::Glyph& FontAtlas::Find(uint32_t codepoint) const {
    auto found = _glyphs.find(codepoint);
    return found != _glyphs.end() ? found->second : _glyphs.at(kMissing);
}

float FontAtlas::Kern(int previous, int next) const {
    auto found = previous >= 0 ? _kerning.find(PairKey(previous, next)) : _kerning.end();
    return found != _kerning.end() ? found->second : 0.0f;
}

float FontAtlas::LineWidth(std::string_view line) const {
    float width = 0;
    int previous = -1;
    while (!line.empty()) {
        const Glyph& glyph = Find(NextCodepoint(line));
        width += Kern(previous, glyph.index) + glyph.advance;
        previous = glyph.index;
    }
    return width;
}

void FontAtlas::Layout(std::string_view text, engine::TextAlign align, std::vector<GlyphQuad>& out) const {
    const auto lines = static_cast<float>(std::count(text.begin(), text.end(), '\n') + 1);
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
