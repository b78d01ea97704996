// The font is baked on a thread of its own while the window opens: a font that fails there
// still stops the host, naming the file.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <fstream>
#include <optional>
#include <sstream>
#include <stdexcept>
#include <string>

#include "app/desktop/desktop_host.h"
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

TEST(DesktopHost, AFontThatDoesNotLoadStopsTheHostByName) {
    struct Case {
        const char* name;
        std::optional<std::string> font;  // none: the file is missing
        const char* message;
    };
    const Case cases[] = {
        {"missing", std::nullopt, "cannot read"},
        {"no font", "not a font at all", "is not a TrueType font"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        testing_support::TempDir assets;
        assets.Write("sprites/icon.png", AssetBytes("sprites/icon.png"));
        if (c.font) assets.Write("fonts/DejaVuSans-Bold.ttf", *c.font);
        EXPECT_THAT([&] { midges_app::DesktopHost host({.assetDirectory = assets.Path(), .offscreen = true}); },
                    testing::ThrowsMessage<std::runtime_error>(
                        testing::AllOf(testing::HasSubstr("DejaVuSans-Bold.ttf"), testing::HasSubstr(c.message))));
    }
}

}  // namespace
}  // namespace desktop_tests
