// The font is baked on a thread of its own while the window opens: a font that fails there
// leaves the labels blank with one error naming the file, and the host runs on.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <fstream>
#include <optional>
#include <sstream>
#include <stdexcept>
#include <string>

#include "app/desktop/desktop_host.h"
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
        std::optional<midges_app::DesktopHost> host;
        EXPECT_NO_THROW(host.emplace(midges_app::DesktopHostOptions{.assetDirectory = assets.Path(), .offscreen = true}));
        engine::Log::RemoveSink(&log);
        EXPECT_EQ(log.Count(engine::LogLevel::Error), 1);
        EXPECT_TRUE(log.Contains("DejaVuSans-Bold.ttf")) << c.name;
        EXPECT_TRUE(log.Contains(c.message)) << c.name;
        EXPECT_TRUE(log.Contains("labels show no text")) << c.name;
    }
}

}  // namespace
}  // namespace desktop_tests
