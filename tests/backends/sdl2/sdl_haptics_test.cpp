/*
 * Checks the rumble chosen for each haptic pattern, and that playing without a device logs one
 * message however often Play is called.
 */
#include "backends/sdl2/sdl_haptics.h"

#include <gtest/gtest.h>

#include <set>
#include <utility>

#include "engine/core/log.h"

namespace {

using engine::HapticPattern;

TEST(SdlHaptics, EachPatternRumblesWithAStrengthAndLengthOfItsOwn) {
    std::set<std::pair<float, uint32_t>> seen;
    // None ends the loop, so it has to stay the last enumerator; a pattern added after it would go
    // untested.
    for (int i = 0; i <= static_cast<int>(HapticPattern::None); ++i) {
        const auto pattern = static_cast<HapticPattern>(i);
        const backend::Rumble rumble = backend::SdlHaptics::RumbleOf(pattern);
        if (pattern == HapticPattern::None) {
            EXPECT_EQ(rumble.milliseconds, 0u);
            continue;
        }
        EXPECT_GT(rumble.strength, 0.0f) << ToString(pattern);
        EXPECT_LE(rumble.strength, 1.0f) << ToString(pattern);
        EXPECT_GT(rumble.milliseconds, 0u) << ToString(pattern);
        // Two patterns may share a strength or a length but not both, as insert reports false for
        // a pair already seen.
        EXPECT_TRUE(seen.insert({rumble.strength, rumble.milliseconds}).second) << ToString(pattern);
    }
}

// The test machine has neither a haptic device nor a game controller.
TEST(SdlHaptics, WithoutADeviceItSaysSoOnceAndPlaysNothing) {
    engine::CapturingSink log;
    engine::Log::AddSink(&log);
    {
        backend::SdlHaptics haptics;
        haptics.Play(HapticPattern::Success, true, false, -1);
        haptics.Play(HapticPattern::HeavyImpact, true, true, 0);
    }
    // The log was given a pointer to a local sink, so it is taken out before the sink goes.
    engine::Log::RemoveSink(&log);
    EXPECT_EQ(log.Count("Haptics: no haptic device or rumbling game controller; patterns play nothing"), 1);
}

}  // namespace
