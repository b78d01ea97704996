/*
 * Checks how the game's label font and sprites are loaded from files, and what is reported when
 * one is bad. Tests write whole, cut or broken files into a temporary asset directory, and the
 * loaders read them through a disk file source on that directory. A font that cannot be baked
 * throws an error, while a broken sprite is logged and the loading goes on. The fixture's sink
 * catches the log for the tests to read.
 */
#include "app/graphics/game_graphics.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <string>

#include "backends/disk/disk_file_source.h"
#include "backends/png/png_codec.h"
#include "engine/core/log.h"
#include "engine/platform/headless/recording_render_device.h"
#include "engine/runtime/asset_directory.h"
#include "engine/runtime/runtime.h"
#include "engine/scene/world.h"
#include "support/temp_dir.h"

namespace graphics_tests {
namespace {

using testing::HasSubstr;

constexpr const char* kFont = "fonts/DejaVuSans-Bold.ttf";

// Opened as binary so that the bytes reach the copy unchanged.
std::string ShippedFont() {
    std::ifstream in(engine::DefaultAssetDirectory() / kFont, std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

class GameGraphics : public testing::Test {
protected:
    GameGraphics() { engine::Log::AddSink(&log); }
    ~GameGraphics() override { engine::Log::RemoveSink(&log); }

    // An empty string means the font was baked. An exception that is not a runtime_error passes
    // through and fails the test.
    std::string FontError() {
        try {
            midges_app::BakeLabelFont(files);
        } catch (const std::runtime_error& error) {
            return error.what();
        }
        return "";
    }

    testing_support::TempDir assets;
    // Built from the path of `assets`, which must therefore be declared first.
    backend::DiskFileSource files{assets.Path()};
    engine::CapturingSink log;
};

TEST_F(GameGraphics, TheShippedFontBakesAndAMissingOrDamagedOneIsRefusedByName) {
    EXPECT_THAT(FontError(), HasSubstr("font: cannot read"));
    EXPECT_THAT(FontError(), HasSubstr(kFont));

    assets.Write(kFont, ShippedFont().substr(0, 512));
    EXPECT_THAT(FontError(), HasSubstr(kFont)) << "a truncated copy";

    assets.Write(kFont, ShippedFont());
    EXPECT_EQ(FontError(), "");
}

TEST_F(GameGraphics, TheBlankFontLogsWhyTheLabelsShowNoText) {
    midges_app::BlankFontAfter(std::runtime_error("font: cannot read x.ttf"));
    ASSERT_EQ(log.Lines().size(), 1u);
    EXPECT_EQ(log.Lines()[0].text, "font: cannot read x.ttf; labels show no text");
}

TEST_F(GameGraphics, ASpriteThatDoesNotDecodeIsLoggedByFileAndLeftOut) {
    // Two by two pixels of four bytes each make the 16 bytes, all 255.
    assets.Write("sprites/good.png", backend::EncodePng({"good", 2, 2, std::vector<uint8_t>(16, 255)}));
    assets.Write("sprites/broken.png", "not a png");
    engine::RecordingRenderDevice device;
    engine::RenderResources resources(device);
    midges_app::LoadSpritesFromPng(resources, files);
    engine::World world;
    const engine::SceneObject& user = world.CreateObject("Sprite");

    EXPECT_NE(resources.Texture("good", user), engine::NoTexture);
    EXPECT_EQ(resources.Texture("missing", user), engine::NoTexture);
    EXPECT_EQ(resources.Texture("broken", user), engine::NoTexture);
    // Set once some line names the broken file, wherever it stands in the log.
    bool named = false;
    for (const auto& line : log.Lines()) named = named || line.text.find("sprites/broken.png") != std::string::npos;
    EXPECT_TRUE(named);
}

}  // namespace
}  // namespace graphics_tests
