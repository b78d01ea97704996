// Fonts are checked before the rasteriser reads them: damaged copies of the bundled font are
// refused with the file and the table named, where the rasteriser alone crashed, aborted on an
// assertion, recursed without end or allocated for a bomb.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <fstream>
#include <functional>
#include <sstream>
#include <stdexcept>
#include <string>

#include "backends/gles3/font_atlas.h"
#include "engine/runtime/asset_directory.h"
#include "engine/runtime/runtime.h"

namespace gles3_tests {
namespace {

std::string Bundled() {
    std::ifstream file(engine::DefaultAssetDirectory() / "fonts/DejaVuSans-Bold.ttf", std::ios::binary);
    std::ostringstream bytes;
    bytes << file.rdbuf();
    return bytes.str();
}

// Reads a big-endian number, as TrueType stores them: the bytes 0x01 0x02 with width 2 give 0x0102
// = 258. The cast to uint8_t keeps a byte above 127 from being sign-extended over the higher bits.
uint32_t Get(const std::string& font, std::size_t at, int width) {
    uint32_t value = 0;
    for (int i = 0; i < width; ++i) value = value << 8 | static_cast<uint8_t>(font[at + static_cast<std::size_t>(i)]);
    return value;
}

// The inverse of Get: fills the field from its last byte backwards, low byte first, so 60000
// (0xEA60) in two bytes becomes 0xEA, 0x60. Higher bits that do not fit the width are dropped.
void Put(std::string& font, std::size_t at, int width, uint32_t value) {
    for (int i = width - 1; i >= 0; --i, value >>= 8) font[at + static_cast<std::size_t>(i)] = static_cast<char>(value);
}

// The directory record of a table: its offset at 8, its length at 12.
std::size_t Record(const std::string& font, std::string_view tag) {
    // The table count is the 16-bit number at 4; the records follow the 12-byte header, 16 bytes
    // each, and start with the tag.
    for (uint32_t i = 0; i < Get(font, 4, 2); ++i) {
        if (font.compare(12 + 16 * i, 4, tag) == 0) return 12 + 16 * i;
    }
    throw std::logic_error("no table " + std::string(tag));
}

std::size_t Table(const std::string& font, std::string_view tag) { return Get(font, Record(font, tag) + 8, 4); }

std::size_t GlyphAt(const std::string& font, uint32_t glyph) {  // the bundled font has long offsets
    return Table(font, "glyf") + Get(font, Table(font, "loca") + 4 * glyph, 4);
}

// A glyph starts with its contour count, and a negative count marks a composite. The search has no
// upper bound, so the font must contain one.
uint32_t FirstComposite(const std::string& font) {
    for (uint32_t glyph = 1;; ++glyph) {
        if (static_cast<int16_t>(Get(font, GlyphAt(font, glyph), 2)) < 0) return glyph;
    }
}

// The subtable the rasteriser reads: the last of the Unicode ones, format 12 here.
std::size_t UnicodeMap(const std::string& font) {
    // The cmap header is 4 bytes with the record count at 2. Each record takes 8 bytes and holds,
    // at 4, its subtable's offset from the start of cmap.
    const std::size_t cmap = Table(font, "cmap");
    return cmap + Get(font, cmap + 4 + 8 * (Get(font, cmap + 2, 2) - 1) + 4, 4);
}

TEST(FontCheck, DamagedFontsAreRefusedNamingTheFileAndTheTable) {
    struct Case {
        const char* name;
        std::function<void(std::string&)> damage;
        const char* message;
    };
    // Each edit hits one field. Entry 6196 of 'loca' is the end of glyph 6195, the last one, so
    // the length of 'glyf' plus 1 puts that end one byte too far. In the format 12 map the groups
    // begin at 16, and 8 bytes into a group is its first glyph. A composite's first component
    // index lies at 12, after the 10-byte glyph header and the flags; xMax lies at 6 in that
    // header.
    const Case cases[] = {
        {"cut to 1,000 bytes", [](std::string& f) { f.resize(1000); },
         "the file ends at byte 1000, before table 'head'"},
        {"no font", [](std::string& f) { f = "not a font at all"; }, "not a TrueType font"},
        {"a glyph past the end of 'glyf'",
         [](std::string& f) { Put(f, Table(f, "loca") + 4 * 6196, 4, Get(f, Record(f, "glyf") + 12, 4) + 1); },
         "table 'loca': glyph 6195 lies at bytes"},
        {"a character map the rasteriser asserts on", [](std::string& f) { Put(f, UnicodeMap(f), 2, 2); },
         "its Unicode subtable has format 2, which is not read"},
        {"a character mapped past the glyphs", [](std::string& f) { Put(f, UnicodeMap(f) + 16 + 8, 4, 60000); },
         "past the font's 6196 glyphs"},
        {"a glyph made of itself",
         [](std::string& f) { Put(f, GlyphAt(f, FirstComposite(f)) + 12, 2, FirstComposite(f)); },
         "is a component of itself"},
        {"a glyph 16 em wide", [](std::string& f) { Put(f, GlyphAt(f, 36) + 6, 2, 32767); }, "wider than 4 em"},
        {"no units per em", [](std::string& f) { Put(f, Table(f, "head") + 18, 2, 0); }, "unitsPerEm is 0"},
        {"kerning past its table", [](std::string& f) { Put(f, Table(f, "GPOS") + 8, 2, 0xFFFF); },
         "table 'GPOS' ends at byte 34870, before the lookup count"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Loaded anew for each case, so only one kind of damage is present and the message can be
        // pinned to it.
        std::string font = Bundled();
        c.damage(font);
        EXPECT_THAT([&] { backend::FontAtlas atlas(font, "assets/fonts/bad.ttf"); },
                    testing::ThrowsMessage<std::runtime_error>(testing::AllOf(
                        testing::HasSubstr("gles3: font 'assets/fonts/bad.ttf': "), testing::HasSubstr(c.message))));
    }
}

TEST(FontCheck, TheBundledFontPassesAndANoFontAtlasLaysOutNothing) {
    backend::FontAtlas bundled(Bundled(), "DejaVuSans-Bold.ttf");
    std::vector<backend::GlyphQuad> quads;
    bundled.Layout("LEVEL 12", engine::TextAlign::Center, quads);
    // Eight characters, but the space has nothing to draw and gets no quad.
    EXPECT_EQ(quads.size(), 7u);
    backend::FontAtlas none;
    // Without this the seven quads from above would still be there and the emptiness check would
    // fail.
    quads.clear();
    none.Layout("LEVEL 12", engine::TextAlign::Center, quads);
    EXPECT_TRUE(quads.empty());
    EXPECT_EQ(none.Extent("LEVEL 12"), engine::Vector2(0.0f));
}

}  // namespace
}  // namespace gles3_tests
