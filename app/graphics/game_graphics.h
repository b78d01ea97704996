#pragma once
// What every windowed host loads the same way: the labels' font, baked before the first frame
// draws any of them, and the sprites, decoded from the game's PNG files when a scene asks.

#include <memory>
#include <stdexcept>

#include "backends/gles3/font_atlas.h"
#include "engine/platform/file_source.h"
#include "engine/render/render_resources.h"

namespace midges_app {

// Throws std::runtime_error when the font cannot be read or is refused; safe on any thread.
std::unique_ptr<backend::FontAtlas> BakeLabelFont(const engine::FileSource& files);

// A font that cannot be read or is refused leaves the labels blank: the game still plays.
// Logs, so call it on the main thread.
std::unique_ptr<backend::FontAtlas> BlankFontAfter(const std::runtime_error& error);

// Sprites come from sprites/<name>.png; one that does not decode is logged and left out.
void LoadSpritesFromPng(engine::RenderResources& resources, const engine::FileSource& files);

}  // namespace midges_app
