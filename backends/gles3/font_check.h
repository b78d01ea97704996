#pragma once
// The check a font passes before it reaches the rasteriser (stb_truetype), which reads the
// file's tables where their offsets point without asking whether they lie in the file. Every
// table and every entry that the rasteriser can be made to read is walked here with bounds:
// the table directory, `head`, `maxp`, `hhea` and `hmtx`, `loca` and each glyph's outline in
// `glyf` (composite glyphs with their components), the `cmap` subtable the rasteriser picks, and
// the kerning it reads (`GPOS`, else `kern`). Only TrueType outlines pass; CFF fonts do not.

#include <string>
#include <string_view>

namespace backend {

// Throws std::runtime_error naming `name`, the table and what is wrong with it.
void CheckTrueType(std::string_view bytes, const std::string& name);

}  // namespace backend
