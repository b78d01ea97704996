// The font is baked on a thread of its own while the window opens: a font that fails there
// leaves the labels blank with one error naming the file, and the host runs on. The game boots
// on another while the window opens, and plays as one booted after it.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <fstream>
#include <optional>
#include <sstream>
#include <stdexcept>
#include <string>

#include "app/desktop/desktop_host.h"
#include "app/desktop/desktop_run.h"
#include "app/game_run.h"
#include "engine/core/log.h"
#include "engine/runtime/asset_directory.h"
#include "engine/runtime/runtime.h"
#include "support/runtime_fixture.h"

namespace desktop_tests {
namespace {

std::string AssetBytes(const char* relative) {
    std::ifstream file(engine::DefaultAssetDirectory() / relative, std::ios::binary);
    std::ostringstream bytes;
    bytes << file.rdbuf();
    return bytes.str();
}

TEST(DesktopHost, AFontThatDoesNotLoadLeavesTheLabelsBlankWithOneError) {
    struct Case {
        const char* name;
        std::optional<std::string> font;  // none: the file is missing
        const char* message;
    };
    const Case cases[] = {
        {"missing", std::nullopt, "cannot read"},
        {"cut to 1,000 bytes", AssetBytes("fonts/DejaVuSans-Bold.ttf").substr(0, 1000), "ends at byte 1000"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        testing_support::TempDir assets;
        assets.Write("sprites/icon.png", AssetBytes("sprites/icon.png"));
        if (c.font) assets.Write("fonts/DejaVuSans-Bold.ttf", *c.font);
        engine::CapturingSink log;
        engine::Log::AddSink(&log);
        midges_app::DesktopHost host({.assetDirectory = assets.Path(), .offscreen = true});
        EXPECT_NO_THROW(host.OpenWindow());
        engine::Log::RemoveSink(&log);
        EXPECT_EQ(log.Count(engine::LogLevel::Error), 1);
        EXPECT_TRUE(log.Contains("DejaVuSans-Bold.ttf")) << c.name;
        EXPECT_TRUE(log.Contains(c.message)) << c.name;
        EXPECT_TRUE(log.Contains("labels show no text")) << c.name;
    }
}


// The game boots on a worker thread while the window opens: it plays, writes and draws what a
// game booted after the window opened does.
TEST(DesktopRun, TheGameBootedWhileTheWindowOpensPlaysAndDrawsAsOneBootedAfterIt) {
    const auto play = [](bool overlapped, engine::ImageData& lastFrame) {
        testing_support::TempDir data;
        std::ostringstream trace;
        midges_app::RunOptions options;
        options.seed = 1;
        options.frames = 150;
        options.dataDirectory = data.Path();
        options.trace = &trace;
        midges_app::DesktopHost host({.assetDirectory = engine::DefaultAssetDirectory(), .offscreen = true});
        host.SetCapture(true);
        if (overlapped) {
            midges_app::BootedGame game = midges_app::BootWhileTheWindowOpens(options, host);
            EXPECT_EQ(midges_app::PlayGame(options, host, game), 0);
        } else {
            host.OpenWindow();
            EXPECT_EQ(midges_app::RunGame(options, host), 0);
        }
        lastFrame = host.LastFrame();
        std::string lines = trace.str();
        for (size_t at = lines.find(data.Path().string()); at != std::string::npos;
             at = lines.find(data.Path().string(), at)) {
            lines.replace(at, data.Path().string().size(), "DATA");
        }
        return lines;
    };
    engine::ImageData after, overlapped;
    const std::string afterTrace = play(false, after);
    const std::string overlappedTrace = play(true, overlapped);
    EXPECT_EQ(overlappedTrace, afterTrace);
    ASSERT_FALSE(after.pixels.empty());
    EXPECT_EQ(overlapped.width, after.width);
    EXPECT_TRUE(overlapped.pixels == after.pixels) << "the last frames differ";
}

TEST(DesktopRun, AWindowThatDoesNotOpenThrowsOnceTheBootHasEnded) {
    testing_support::TempDir assets;  // no icon, and no settings either
    testing_support::TempDir data;
    midges_app::RunOptions options;
    options.assetDirectory = assets.Path();
    options.dataDirectory = data.Path();
    midges_app::DesktopHost host({.assetDirectory = assets.Path(), .offscreen = true});
    try {
        midges_app::BootWhileTheWindowOpens(options, host);
        FAIL() << "no icon, no window";
    } catch (const std::runtime_error& error) {
        EXPECT_THAT(error.what(), testing::HasSubstr("icon.png"));
    }
}

}  // namespace
}  // namespace desktop_tests
