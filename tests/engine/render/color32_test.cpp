/*
 * Checks the conversion between float colours and 8-bit channels, in both directions.
 */
#include "engine/render/color32.h"

#include <gtest/gtest.h>

namespace render_tests {
namespace {

TEST(Color32, ConvertsByClampingScalingAndRounding) {
    // Half of 255 is 127.5, which rounds up to 128.
    EXPECT_EQ(engine::ToColor32({1.0f, 0.5f, 0.0f, 10.0f / 255.0f}), (engine::Color32{255, 128, 0, 10}));
    // Out-of-range channels clamp to 255 and 0, and 0.2 * 255 = 51.
    EXPECT_EQ(engine::ToColor32({2.0f, -1.0f, 0.2f, 1.0f}), (engine::Color32{255, 0, 51, 255}));
    for (int v : {0, 1, 127, 128, 254, 255}) {
        const auto channel = static_cast<uint8_t>(v);
        const engine::Color32 c{channel, channel, channel, channel};
        EXPECT_EQ(engine::ToColor32(engine::ToColor(c)), c) << "8-bit values survive a round trip";
    }
}

}  // namespace
}  // namespace render_tests
