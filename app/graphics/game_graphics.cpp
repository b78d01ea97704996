/*
 * Supplies the graphics data that hosts share: a label font with its glyphs laid out ahead of use,
 * an empty font to fall back on, and a sprite loader. A font failure is thrown, so that the caller
 * can pass the error to BlankFontAfter, while a sprite failure just yields no image.
 */
#include "app/graphics/game_graphics.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "backends/png/png_codec.h"
#include "engine/core/log.h"

namespace midges_app {
namespace {

constexpr const char* kFont = "fonts/DejaVuSans-Bold.ttf";
constexpr std::string_view kLabelCharacters = "ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789+-:";

}  // namespace

std::unique_ptr<backend::FontAtlas> BakeLabelFont(const engine::FileSource& files) {
    std::optional<std::string> bytes = files.Read(kFont);
    if (!bytes) throw std::runtime_error("font: cannot read " + files.Describe(kFont));
    auto font = std::make_unique<backend::FontAtlas>(std::move(*bytes), files.Describe(kFont));
    std::vector<backend::GlyphQuad> unused;
    // Called for its effect on the atlas: laying out these characters bakes their glyphs before a
    // frame needs them, and the quads are thrown away.
    font->Layout(kLabelCharacters, engine::TextAlign::Left, unused);
    return font;
}

std::unique_ptr<backend::FontAtlas> BlankFontAfter(const std::runtime_error& error) {
    engine::Log::Error("{}; labels show no text", error.what());
    return std::make_unique<backend::FontAtlas>();
}

void LoadSpritesFromPng(engine::RenderResources& resources, const engine::FileSource& files) {
    // The loader keeps a reference to the file source, which must live as long as sprites may be
    // asked for.
    resources.SetImageSource([&files](std::string_view sprite) -> std::optional<engine::ImageData> {
        const std::string path = "sprites/" + std::string(sprite) + ".png";
        const std::optional<std::string> bytes = files.Read(path);
        // A missing file gives no image and no log line here, unlike one that fails to decode.
        if (!bytes) return std::nullopt;
        try {
            return backend::DecodePng(*bytes, files.Describe(path));
        } catch (const std::runtime_error& error) {
            engine::Log::Error("{}", error.what());
            return std::nullopt;
        }
    });
}

}  // namespace midges_app
