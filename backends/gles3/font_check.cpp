/*
 * Reads a TrueType file along the paths the rasteriser will take and refuses it at the first read
 * out of bounds or value out of range. Run goes from the table directory through the metrics,
 * outlines and character map to the kerning; CheckHead must come first, since the later checks use
 * the glyph count, em size and offset format it stores. Reads go through Table, whose Need ends in
 * Fail. Fail throws a Fault, which CheckTrueType turns into a runtime_error that names the font.
 */
#include "backends/gles3/font_check.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <optional>
#include <stdexcept>
#include <vector>

#include "engine/platform/input_limits.h"

namespace backend {
namespace {

// The rasteriser's cost grows with a glyph's area and with its outline, and it recurses once
// per level of components: past these a glyph is a bomb, not a letter. The bundled font's
// widest glyph is 2 em, its longest outline 846 points, its deepest component 4 levels.
constexpr uint32_t kWidestGlyphEms = 4;
constexpr uint32_t kMostGlyphPoints = 4096;
constexpr int kDeepestComponent = 8;

// A type of its own, so that CheckTrueType catches only the checker's refusals; a bad_alloc, for
// one, passes through unchanged.
struct Fault {
    std::string what;
};

// Being noreturn, it lets Required use its optional straight after the test, and CheckCmap end its
// switch without a further case.
[[noreturn]] void Fail(std::string what) { throw Fault{std::move(what)}; }

// Bytes of the file or of one table; every read is checked against their end.
class Table {
public:
    // Holds a view, not a copy: the font's bytes must outlive each Table cut from them. `where`
    // names the part in messages.
    Table(std::string_view bytes, std::string where) : _bytes(bytes), _where(std::move(where)) {}

    uint64_t Size() const { return _bytes.size(); }
    const std::string& Where() const { return _where; }

    // The length is compared with what is left after `at`, since at + length could wrap for huge
    // values; the first test keeps that subtraction from going below zero. In 10 bytes, 4 bytes at
    // 8 fail because only 2 are left, while a length of 0 at 10 passes.
    void Need(uint64_t at, uint64_t length, std::string_view what) const {
        if (at > _bytes.size() || length > _bytes.size() - at) {
            Fail(fmt::format("{} ends at byte {}, before {} (bytes {} to {})", _where, _bytes.size(), what, at,
                             at + length));
        }
    }
    uint8_t U8(uint64_t at, std::string_view what) const {
        Need(at, 1, what);
        return Byte(at);
    }
    // TrueType numbers are big-endian: the bytes 0x01 0x02 read as 258.
    uint16_t U16(uint64_t at, std::string_view what) const {
        Need(at, 2, what);
        return static_cast<uint16_t>(Byte(at) << 8 | Byte(at + 1));
    }
    int16_t S16(uint64_t at, std::string_view what) const { return static_cast<int16_t>(U16(at, what)); }
    uint32_t U32(uint64_t at, std::string_view what) const {
        Need(at, 4, what);
        return static_cast<uint32_t>(Byte(at)) << 24 | static_cast<uint32_t>(Byte(at + 1)) << 16 |
               static_cast<uint32_t>(Byte(at + 2)) << 8 | Byte(at + 3);
    }
    bool Tagged(uint64_t at, const char* tag) const {
        Need(at, 4, "a table tag");
        return _bytes.compare(at, 4, tag) == 0;
    }
    // Offsets in the result count from its own start, and its own end bounds them, so a read that
    // runs on into the neighbouring table fails too.
    Table Sub(uint64_t at, uint64_t length, std::string where) const {
        Need(at, length, where);
        return {_bytes.substr(at, length), std::move(where)};
    }

private:
    uint8_t Byte(uint64_t at) const { return static_cast<uint8_t>(_bytes[at]); }

    std::string_view _bytes;
    std::string _where;
};

struct Outline {
    uint32_t points = 0;  // the vertices the rasteriser allocates for it
    // Every coordinate it reads, the origin among them (moves and lines carry zero controls).
    int32_t minX = 0, minY = 0, maxX = 0, maxY = 0;

    void Include(int32_t x, int32_t y) {
        minX = std::min(minX, x);
        maxX = std::max(maxX, x);
        minY = std::min(minY, y);
        maxY = std::max(maxY, y);
    }
};

class FontCheck {
public:
    explicit FontCheck(std::string_view bytes) : _file(bytes, "the file") {}

    void Run() {
        const uint32_t version = _file.U32(0, "its version");
        if (version != 0x00010000 && version != 0x74727565) {
            Fail("not a TrueType font (its first bytes are no TrueType version; CFF fonts and collections are "
                 "not read)");
        }
        _tables = _file.U16(4, "the table count");
        // The records start at byte 12 and take 16 bytes each, so 10 tables need the bytes up to
        // 172.
        _file.Need(12, 16ull * _tables, "the table directory");
        CheckHead();
        CheckMetrics();
        CheckGlyphs();
        CheckCmap();
        // The rasteriser takes its kerning from GPOS when there is one and looks at 'kern' only
        // otherwise, so just the one it will use is checked.
        if (const std::optional<Table> gpos = Find("GPOS")) {
            CheckGpos(*gpos);
        } else if (const std::optional<Table> kern = Find("kern")) {
            CheckKern(*kern);
        }
    }

private:
    // Walking marks the glyphs on the current path of components, so meeting one again means a
    // cycle. Done means the outline is stored and can be reused.
    enum class Walk : uint8_t { Unseen, Walking, Done };

    // The first record with the tag, as the rasteriser looks; an offset of 0 is no table to it.
    std::optional<Table> Find(const char* tag) const {
        for (uint32_t i = 0; i < _tables; ++i) {
            const uint64_t record = 12 + 16ull * i;
            if (!_file.Tagged(record, tag)) continue;
            const uint32_t offset = _file.U32(record + 8, "a table offset");
            if (offset == 0) return std::nullopt;
            return _file.Sub(offset, _file.U32(record + 12, "a table length"), fmt::format("table '{}'", tag));
        }
        return std::nullopt;
    }
    // For tables the font cannot do without; Find alone serves the optional ones.
    Table Required(const char* tag) const {
        std::optional<Table> table = Find(tag);
        if (!table) Fail(fmt::format("no '{}' table", tag));
        return std::move(*table);
    }

    void CheckHead() {
        const Table head = Required("head");
        head.Need(0, 54, "its fields");
        _unitsPerEm = head.U16(18, "unitsPerEm");
        // The em size is a divisor when the rasteriser works out its scale, so it must not be 0;
        // CheckBox also measures glyphs by it.
        if (_unitsPerEm < 16 || _unitsPerEm > 16384) {
            Fail(fmt::format("table 'head': unitsPerEm is {}, not 16 to 16384", _unitsPerEm));
        }
        _longOffsets = head.S16(50, "indexToLocFormat");
        if (_longOffsets != 0 && _longOffsets != 1) {
            Fail(fmt::format("table 'head': indexToLocFormat is {}, not 0 or 1", _longOffsets));
        }
        _glyphCount = Required("maxp").U16(4, "numGlyphs");
        // CoverageReach takes 1 from the count to get the last glyph, which needs at least one.
        if (_glyphCount == 0) Fail("table 'maxp': numGlyphs is 0");
    }

    void CheckMetrics() const {
        const Table hhea = Required("hhea");
        hhea.Need(0, 36, "its fields");
        const uint32_t longMetrics = hhea.U16(34, "numberOfHMetrics");
        // Glyphs past the full records share the last one's advance, so there has to be a last
        // one.
        if (longMetrics == 0) Fail("table 'hhea': numberOfHMetrics is 0");
        // The first glyphs have 4 bytes, advance and bearing, and the rest a 2-byte bearing only:
        // 100 glyphs with 60 full records need 240 + 80 = 320 bytes.
        const uint64_t bytes = _glyphCount > longMetrics ? 4ull * longMetrics + 2ull * (_glyphCount - longMetrics)
                                                         : 4ull * _glyphCount;
        Required("hmtx").Need(0, bytes, fmt::format("the metrics of {} glyphs", _glyphCount));
    }

    void CheckGlyphs() {
        const Table loca = Required("loca");
        const Table glyf = Required("glyf");
        const uint64_t width = _longOffsets ? 4 : 2;
        // One offset more than there are glyphs, because a glyph ends where the next one starts.
        loca.Need(0, width * (_glyphCount + 1ull), fmt::format("the offsets of {} glyphs", _glyphCount));
        const auto offset = [&](uint32_t glyph) -> uint64_t {
            // Short offsets are stored halved: 150 means byte 300.
            return _longOffsets ? loca.U32(4ull * glyph, "an offset") : 2ull * loca.U16(2ull * glyph, "an offset");
        };
        for (uint32_t glyph = 0; glyph < _glyphCount; ++glyph) {
            const uint64_t start = offset(glyph);
            const uint64_t end = offset(glyph + 1);
            // Equal offsets are allowed: such a glyph has no outline, as a space has none.
            if (start > end || end > glyf.Size()) {
                Fail(fmt::format("table 'loca': glyph {} lies at bytes {} to {} of 'glyf', which has {}", glyph, start,
                                 end, glyf.Size()));
            }
            // All slices are cut before the first outline is walked, since a component may name a
            // glyph with a higher index.
            _glyphs.push_back(glyf.Sub(start, end - start, fmt::format("glyph {} in 'glyf'", glyph)));
        }
        // Sized once, before the walk: OutlineOf hands out references into _outlines while it
        // recurses, and growing the vector would leave them dangling.
        _outlines.assign(_glyphCount, {});
        _walks.assign(_glyphCount, Walk::Unseen);
        for (uint32_t glyph = 0; glyph < _glyphCount; ++glyph) OutlineOf(glyph, 0);
    }

    // Returns a glyph's outline, worked out on the first visit and stored. An empty glyph, or one
    // with no contours, keeps the default outline of 0 points. The index must already be below
    // _glyphCount.
    const Outline& OutlineOf(uint32_t glyph, int depth) {
        if (_walks[glyph] == Walk::Done) return _outlines[glyph];
        if (_walks[glyph] == Walk::Walking) Fail(fmt::format("glyph {} is a component of itself", glyph));
        if (depth > kDeepestComponent) {
            Fail(fmt::format("glyph {} lies deeper than {} levels of components", glyph, kDeepestComponent));
        }
        // Set before the components are followed, or a glyph that contains itself would recurse
        // without end.
        _walks[glyph] = Walk::Walking;
        const Table& g = _glyphs[glyph];
        if (g.Size() > 0) {
            CheckBox(g, glyph);
            const int16_t contours = g.S16(0, "numberOfContours");
            if (contours > 0) _outlines[glyph] = SimpleOutline(g, glyph, contours);
            if (contours < 0) _outlines[glyph] = CompositeOutline(g, glyph, depth);
        }
        _walks[glyph] = Walk::Done;
        return _outlines[glyph];
    }

    // Tests the box the glyph's header declares, in font units. With 1000 units per em the limit
    // is 4000, so a box from -100 to 3950 is refused at 4050 wide.
    void CheckBox(const Table& g, uint32_t glyph) const {
        const int32_t x0 = g.S16(2, "xMin"), y0 = g.S16(4, "yMin"), x1 = g.S16(6, "xMax"), y1 = g.S16(8, "yMax");
        const int64_t widest = int64_t{kWidestGlyphEms} * _unitsPerEm;
        if (x0 > x1 || y0 > y1 || x1 - x0 > widest || y1 - y0 > widest) {
            Fail(fmt::format("glyph {}'s box ({}, {}) to ({}, {}) is inverted or wider than {} em", glyph, x0, y0, x1, y1,
                             kWidestGlyphEms));
        }
    }

    // As the rasteriser reads it: end points, instructions, flags with repeats, then x and y.
    Outline SimpleOutline(const Table& g, uint32_t glyph, int16_t contours) const {
        std::vector<uint32_t> ends(static_cast<std::size_t>(contours));
        for (int16_t c = 0; c < contours; ++c) {
            ends[c] = g.U16(10 + 2ull * c, "the contours' end points");
            // Strictly rising ends give every contour at least one point and make the last end the
            // highest.
            if (c > 0 && ends[c] <= ends[c - 1]) {
                Fail(fmt::format("glyph {}: contour {} ends at point {}, not after the one before", glyph, c, ends[c]));
            }
        }
        const uint32_t points = ends.back() + 1;
        Outline outline;
        // The rasteriser allocates two extra vertices per contour: ends at 3 and 7 mean 8 points,
        // and 8 + 4 = 12 vertices.
        outline.points = points + 2u * static_cast<uint32_t>(contours);
        // Tested before the vectors below are sized by the point count, which also keeps the
        // coordinate sums within 32 bits.
        if (outline.points > kMostGlyphPoints) {
            Fail(fmt::format("glyph {} has {} points; glyphs have at most {}", glyph, outline.points, kMostGlyphPoints));
        }
        // Past the end points, the instruction length and the instructions. With 2 contours the
        // length stands at byte 14 and the flags start at 16 plus that length.
        uint64_t at = 12 + 2ull * contours + g.U16(10 + 2ull * contours, "the instruction length");
        std::vector<uint8_t> flags(points);
        uint8_t flag = 0;
        uint8_t repeats = 0;
        for (uint8_t& f : flags) {
            if (repeats == 0) {
                flag = g.U8(at++, "the flags");
                // The count is for further points: a flag with a count of 3 covers 4 points.
                // Repeats left over after the last point are dropped.
                if (flag & 8) repeats = g.U8(at++, "a flag's repeat count");
            } else {
                --repeats;
            }
            f = flag;
        }
        // A short coordinate is one byte whose sign is in sameBit: byte 20 without that bit is
        // -20. If it is not short, sameBit means no change and takes no bytes; otherwise a signed
        // 16-bit step follows. `at` is shared with the caller and moves on by what was read.
        const auto coordinates = [&](uint8_t shortBit, uint8_t sameBit, const char* what) {
            std::vector<int32_t> values(points);
            int32_t value = 0;
            for (uint32_t i = 0; i < points; ++i) {
                if (flags[i] & shortBit) {
                    const int32_t delta = g.U8(at++, what);
                    value += (flags[i] & sameBit) ? delta : -delta;
                } else if (!(flags[i] & sameBit)) {
                    value += g.S16(at, what);
                    at += 2;
                }
                // The running sum stays wide, but each stored point is cut to 16 bits as the
                // rasteriser cuts it, so the bounds see the values it will draw.
                values[i] = static_cast<int16_t>(value);
            }
            return values;
        };
        // The x values must be read before the y values, which start at the byte where x ended.
        const std::vector<int32_t> xs = coordinates(2, 16, "the x coordinates");
        const std::vector<int32_t> ys = coordinates(4, 32, "the y coordinates");
        for (uint32_t i = 0; i < points; ++i) outline.Include(xs[i], ys[i]);
        // A contour that starts off the curve starts at its next point, which a lone point lacks.
        for (int16_t c = 0; c < contours; ++c) {
            const uint32_t first = c == 0 ? 0 : ends[c - 1] + 1;
            if (first == ends[c] && !(flags[first] & 1)) {
                Fail(fmt::format("glyph {}: contour {} is one point off the curve", glyph, c));
            }
        }
        return outline;
    }

    // Components as the rasteriser places them: moved and scaled, then cut to 16 bits.
    Outline CompositeOutline(const Table& g, uint32_t glyph, int depth) {
        Outline outline;
        uint64_t at = 10;
        // The loop goes on while a component has flag 0x20. Each pass uses at least 6 bytes, so a
        // glyph that never clears the flag runs into its own end and fails there.
        for (bool more = true; more;) {
            const uint16_t flags = g.U16(at, "a component's flags");
            const uint16_t part = g.U16(at + 2, "a component's glyph");
            at += 4;
            if (!(flags & 2)) Fail(fmt::format("glyph {}: a component placed by matching points", glyph));
            // Starts as the identity: the first four are the 2x2 matrix, the last two the offset.
            // Without a scale flag only the offset changes.
            float m[6] = {1, 0, 0, 1, 0, 0};
            // Flag 1 means two 16-bit offsets; without it they are two signed bytes, hence the
            // int8_t casts.
            if (flags & 1) {
                m[4] = g.S16(at, "a component's offset");
                m[5] = g.S16(at + 2, "a component's offset");
                at += 4;
            } else {
                m[4] = static_cast<int8_t>(g.U8(at, "a component's offset"));
                m[5] = static_cast<int8_t>(g.U8(at + 1, "a component's offset"));
                at += 2;
            }
            // Scales are fixed point with 14 fraction bits: 16384 is 1.0 and 8192 is 0.5.
            const auto scale = [&](uint64_t offset) { return g.S16(at + offset, "a component's scale") / 16384.0f; };
            if (flags & 8) {
                m[0] = m[3] = scale(0);
                at += 2;
            } else if (flags & 0x40) {
                m[0] = scale(0);
                m[3] = scale(2);
                at += 4;
            } else if (flags & 0x80) {
                m[0] = scale(0);
                m[1] = scale(2);
                m[2] = scale(4);
                m[3] = scale(6);
                at += 8;
            }
            // Must come before OutlineOf, which indexes its vectors with the number unchecked.
            if (part >= _glyphCount) Fail(fmt::format("glyph {}: component glyph {} does not exist", glyph, part));
            const Outline& placed = OutlineOf(part, depth + 1);
            if (placed.points > 0) Place(outline, placed, m, glyph);
            more = (flags & 0x20) != 0;
        }
        return outline;
    }

    // Adds a placed component to the outline. The corners of its bounds are enough, because a
    // linear map with an offset has its extremes at the corners of a box.
    static void Place(Outline& outline, const Outline& part, const float (&m)[6], uint32_t glyph) {
        // A component counts each time it is placed, so nested repeats add up: 100 points placed
        // 41 times make 4100, past the limit.
        outline.points += part.points;
        if (outline.points > kMostGlyphPoints) {
            Fail(fmt::format("glyph {}'s components have more than {} points", glyph, kMostGlyphPoints));
        }
        // The matrix's row length multiplies the whole sum, offset included, as in the rasteriser:
        // with scale 0.5, x 100 and offset 10 the result is 0.5 * (50 + 10) = 30.
        const float xScale = std::sqrt(m[0] * m[0] + m[1] * m[1]);
        const float yScale = std::sqrt(m[2] * m[2] + m[3] * m[3]);
        for (const int32_t x : {part.minX, part.maxX}) {
            for (const int32_t y : {part.minY, part.maxY}) {
                const float placedX = xScale * (m[0] * static_cast<float>(x) + m[2] * static_cast<float>(y) + m[4]);
                const float placedY = yScale * (m[1] * static_cast<float>(x) + m[3] * static_cast<float>(y) + m[5]);
                // Tested before the casts below, since converting a float outside the target's
                // range is undefined. Written as a negation so that a NaN would be refused as
                // well.
                if (!(std::fabs(placedX) < 32767.0f && std::fabs(placedY) < 32767.0f)) {
                    Fail(fmt::format("glyph {}: a component lands outside 16-bit coordinates", glyph));
                }
                outline.Include(static_cast<int16_t>(placedX), static_cast<int16_t>(placedY));
            }
        }
    }

    void CheckGlyph(uint32_t glyph, uint32_t codepoint) const {
        if (glyph >= _glyphCount) {
            Fail(fmt::format("table 'cmap' maps U+{:04X} to glyph {}, past the font's {} glyphs", codepoint, glyph,
                             _glyphCount));
        }
    }

    // The rasteriser keeps the last Unicode subtable it understands.
    void CheckCmap() const {
        const Table cmap = Required("cmap");
        const uint32_t count = cmap.U16(2, "the subtable count");
        cmap.Need(4, 8ull * count, "its encoding records");
        std::optional<uint32_t> chosen;
        for (uint32_t i = 0; i < count; ++i) {
            const uint16_t platform = cmap.U16(4 + 8ull * i, "a platform");
            const uint16_t encoding = cmap.U16(6 + 8ull * i, "an encoding");
            if (platform == 0 || (platform == 3 && (encoding == 1 || encoding == 10))) {
                chosen = cmap.U32(8 + 8ull * i, "a subtable offset");
            }
        }
        if (!chosen) Fail("table 'cmap' has no Unicode subtable");
        // A length of 0 only tests that the offset lies within the table, so the subtraction on
        // the next line cannot wrap.
        cmap.Need(*chosen, 0, "its Unicode subtable");
        // Runs to the end of 'cmap', not to the length the subtable gives for itself.
        const Table map = cmap.Sub(*chosen, cmap.Size() - *chosen, "the Unicode subtable of 'cmap'");
        switch (const uint16_t format = map.U16(0, "the subtable format")) {
            case 0:
                return CheckByteMap(map);
            case 4:
                return CheckSegmentMap(map);
            case 6:
                return CheckTrimmedMap(map);
            case 12:
            case 13:
                return CheckGroupMap(map, format);
            default:
                Fail(fmt::format("table 'cmap': its Unicode subtable has format {}, which is not read", format));
        }
    }

    void CheckByteMap(const Table& map) const {
        const int32_t bytes = map.U16(2, "the subtable length");
        // Signed on purpose: a length below 6 gives a negative bound and no passes, where an
        // unsigned one would wrap. A length of 262 covers 256 codes.
        for (int32_t codepoint = 0; codepoint < bytes - 6; ++codepoint) {
            CheckGlyph(map.U8(6ull + codepoint, "the glyph array"), codepoint);
        }
    }

    void CheckTrimmedMap(const Table& map) const {
        const uint32_t first = map.U16(6, "firstCode");
        const uint32_t count = map.U16(8, "entryCount");
        // Entry i belongs to code first + i: firstCode 32 with 95 entries covers 32 to 126.
        for (uint32_t i = 0; i < count; ++i) CheckGlyph(map.U16(10 + 2ull * i, "the glyph array"), first + i);
    }

    // Every code point of the plane looked up as the rasteriser searches, each read checked.
    void CheckSegmentMap(const Table& map) const {
        // The file stores these counts doubled, as byte sizes; the shifts turn them back into
        // numbers of segments.
        const uint32_t segments = map.U16(6, "segCountX2") >> 1;
        const uint16_t range = map.U16(8, "searchRange") >> 1;
        const uint16_t selector = map.U16(10, "entrySelector");
        const uint32_t shift = map.U16(12, "rangeShift") >> 1;
        // The selector is the number of search rounds for each of the 65536 codes, so the cap
        // holds the whole check to about a million rounds.
        if (selector > 16) Fail(fmt::format("table 'cmap': entrySelector is {}, past 16", selector));
        constexpr uint64_t kEnds = 14;
        for (uint32_t codepoint = 0; codepoint <= 0xFFFF; ++codepoint) {
            uint64_t search = kEnds;
            if (codepoint >= map.U16(search + shift * 2ull, "the segment ends")) search += shift * 2ull;
            // Starts one entry early, so that `search` rests on the last end below the code; the
            // += 2 after the loop moves to the first end not below it. With ends 100, 200, 300 and
            // 65535, range 4, selector 2 and shift 0, code 250 goes from byte 12 to 16, stays
            // there, and ends at 18: item 2, whose end is 300.
            search -= 2;
            uint16_t step = range;
            for (uint16_t left = selector; left > 0; --left) {
                step >>= 1;
                if (codepoint > map.U16(search + step * 2ull, "the segment ends")) search += step * 2ull;
            }
            search += 2;
            const auto item = static_cast<uint16_t>((search - kEnds) >> 1);
            // Two bytes of padding lie between the ends and the starts: with 4 segments the starts
            // begin at 14 + 8 + 2 = 24.
            const uint32_t start = map.U16(kEnds + segments * 2ull + 2 + 2ull * item, "the segment starts");
            const uint32_t last = map.U16(kEnds + 2ull * item, "the segment ends");
            // A code in the gap between two segments has no glyph, so nothing more is read for it.
            if (codepoint < start || codepoint > last) continue;
            const uint64_t offsetAt = kEnds + segments * 6ull + 2 + 2ull * item;
            const uint16_t offset = map.U16(offsetAt, "the segment offsets");
            if (offset == 0) {
                const int16_t delta = map.S16(kEnds + segments * 4ull + 2 + 2ull * item, "the segment deltas");
                // The sum wraps at 65536, as the format defines it: code 65 with delta -36 is
                // glyph 29.
                CheckGlyph(static_cast<uint16_t>(codepoint + delta), codepoint);
            } else {
                // The offset counts from the place of its own entry in the offset array, not from
                // the subtable's start.
                CheckGlyph(map.U16(offset + (codepoint - start) * 2ull + offsetAt, "the glyph array"), codepoint);
            }
        }
    }

    void CheckGroupMap(const Table& map, uint16_t format) const {
        const uint32_t groups = map.U32(12, "numGroups");
        if (groups > static_cast<uint32_t>(std::numeric_limits<int32_t>::max())) return;  // never searched
        map.Need(16, 12ull * groups, "its groups");
        for (uint32_t i = 0; i < groups; ++i) {
            const uint32_t start = map.U32(16 + 12ull * i, "a group");
            const uint32_t end = map.U32(20 + 12ull * i, "a group");
            const uint64_t glyph = map.U32(24 + 12ull * i, "a group");
            // A reversed group matches no code.
            if (end < start) continue;
            // In format 12 the glyph rises with the code, so the last one is the highest: codes 65
            // to 90 from glyph 36 reach 61. In format 13 the whole group shares one glyph. The
            // 64-bit sum cannot wrap.
            const uint64_t highest = format == 12 ? glyph + (end - start) : glyph;
            if (highest >= _glyphCount) CheckGlyph(static_cast<uint32_t>(std::min<uint64_t>(highest, UINT32_MAX)), end);
        }
    }

    static void CheckKern(const Table& kern) {
        // The rasteriser looks at the first kerning table only, and only with this coverage value;
        // otherwise it reads no pairs, so there are none to check.
        if (kern.U16(2, "the kerning table count") < 1 || kern.U16(8, "the kerning coverage") != 1) return;
        // Pairs take 6 bytes each from byte 18: two glyphs and a value.
        kern.Need(18, 6ull * kern.U16(10, "the pair count"), "its pairs");
    }

    // Only pair adjustments (lookup type 2) are read; every lookup's header is.
    void CheckGpos(const Table& gpos) const {
        // The rasteriser reads no other version, so such a table is accepted as it stands.
        if (gpos.U16(0, "the major version") != 1 || gpos.U16(2, "the minor version") != 0) return;
        const uint64_t list = gpos.U16(8, "the lookup list offset");
        const uint32_t lookups = gpos.U16(list, "the lookup count");
        for (uint32_t i = 0; i < lookups; ++i) {
            // Each offset counts from its parent: with the list at 100, a lookup offset of 20
            // gives 120, and a subtable offset of 30 in it gives 150.
            const uint64_t lookup = list + gpos.U16(list + 2 + 2ull * i, "a lookup offset");
            const uint16_t type = gpos.U16(lookup, "a lookup type");
            const uint32_t subtables = gpos.U16(lookup + 4, "a subtable count");
            if (type != 2) continue;
            for (uint32_t s = 0; s < subtables; ++s) {
                CheckPairSubtable(gpos, lookup + gpos.U16(lookup + 6 + 2ull * s, "a subtable offset"));
            }
        }
    }

    // Follows the rasteriser's order: coverage first, then the value formats, then the pairs.
    // Where it would give up, the check returns without a fault.
    void CheckPairSubtable(const Table& gpos, uint64_t table) const {
        const uint16_t format = gpos.U16(table, "a pair format");
        const std::optional<uint32_t> reach = CoverageReach(gpos, table + gpos.U16(table + 2, "a coverage offset"));
        if (!reach) return;
        if ((format != 1 && format != 2) || gpos.U16(table + 4, "valueFormat1") != 4 ||
            gpos.U16(table + 6, "valueFormat2") != 0) {
            return;
        }
        if (format == 1) {
            // The pair set's count is read before its index is compared with pairSetCount.
            const uint32_t sets = gpos.U16(table + 8, "pairSetCount");
            for (uint32_t index = 0; index <= *reach; ++index) {
                const uint64_t set = table + gpos.U16(table + 10 + 2ull * index, "a pair set offset");
                const uint32_t pairs = gpos.U16(set, "a pair count");
                // A pair record here is 4 bytes, the second glyph and one value. Past pairSetCount
                // only the pair count is read, so the records need not exist.
                if (index < sets) gpos.Need(set + 2, 4ull * pairs, "a pair set");
            }
            return;
        }
        CheckClassDef(gpos, table + gpos.U16(table + 8, "classDef1Offset"));
        CheckClassDef(gpos, table + gpos.U16(table + 10, "classDef2Offset"));
        const uint64_t classes1 = gpos.U16(table + 12, "class1Count");
        const uint64_t classes2 = gpos.U16(table + 14, "class2Count");
        // One 2-byte value for each pair of classes: 10 by 20 classes need 400 bytes. The counts
        // are 64-bit, so their product cannot overflow.
        gpos.Need(table + 16, 2 * classes1 * classes2, "the class records");
    }

    // The highest coverage index a glyph of the font can get, or none when none is read.
    std::optional<uint32_t> CoverageReach(const Table& gpos, uint64_t coverage) const {
        const uint16_t format = gpos.U16(coverage, "a coverage format");
        const uint32_t count = format == 1 || format == 2 ? gpos.U16(coverage + 2, "a coverage count") : 0;
        std::optional<uint32_t> reach;
        if (format == 1) {
            gpos.Need(coverage + 4, 2ull * count, "a coverage's glyphs");
            // In a plain glyph list the coverage index is the position in the list.
            if (count > 0) reach = count - 1;
        } else if (format == 2) {
            gpos.Need(coverage + 4, 6ull * count, "a coverage's ranges");
            for (uint32_t i = 0; i < count; ++i) {
                const uint32_t start = gpos.U16(coverage + 4 + 6ull * i, "a coverage range");
                // No glyph past the font's last is ever asked for, so the range is cut there. In a
                // font of 41 glyphs, a range from 10 to 50 with first index 5 reaches 5 + 30 = 35.
                const uint32_t end = std::min<uint32_t>(gpos.U16(coverage + 6 + 6ull * i, "a coverage range"),
                                                        _glyphCount - 1);
                if (end < start) continue;
                const uint32_t highest = gpos.U16(coverage + 8 + 6ull * i, "a coverage range") + (end - start);
                reach = std::max(reach.value_or(0), highest);
            }
        }
        return reach;
    }

    // Format 1 is an array of 2-byte classes, format 2 a list of 6-byte ranges. For another format
    // nothing beyond the format itself is read.
    static void CheckClassDef(const Table& gpos, uint64_t classes) {
        const uint16_t format = gpos.U16(classes, "a class definition format");
        if (format == 1) {
            gpos.Need(classes + 6, 2ull * gpos.U16(classes + 4, "a class glyph count"), "a class array");
        } else if (format == 2) {
            gpos.Need(classes + 4, 6ull * gpos.U16(classes + 2, "a class range count"), "a class range");
        }
    }

    Table _file;
    uint32_t _tables = 0;
    uint32_t _unitsPerEm = 0;
    int16_t _longOffsets = 0;
    uint32_t _glyphCount = 0;
    // These three are indexed by glyph and filled in CheckGlyphs, so OutlineOf cannot run before
    // it.
    std::vector<Table> _glyphs;
    std::vector<Outline> _outlines;
    std::vector<Walk> _walks;
};

}  // namespace

void CheckTrueType(std::string_view bytes, const std::string& name) {
    // The size is tested before any parsing, which bounds the work the file can ask for.
    if (bytes.size() > engine::limits::kLargestFontBytes) {
        throw std::runtime_error(fmt::format("gles3: font '{}' has {} bytes; fonts have at most {}", name, bytes.size(),
                                             engine::limits::kLargestFontBytes));
    }
    try {
        FontCheck(bytes).Run();
    } catch (const Fault& fault) {
        throw std::runtime_error(fmt::format("gles3: font '{}': {}", name, fault.what));
    }
}

}  // namespace backend
