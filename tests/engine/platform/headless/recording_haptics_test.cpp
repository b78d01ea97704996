/*
 * Checks that RecordingHaptics keeps a bounded tail of its plays while its listener hears them
 * all. Both tests number the plays through controllerId, so the record itself shows which plays
 * survived and in what order.
 */
#include "engine/platform/headless/recording_haptics.h"

#include <gtest/gtest.h>

#include <cstddef>

namespace {

using engine::HapticPattern;
using engine::RecordingHaptics;

// A controller id per play, so the record shows which plays it kept.
void PlayNumbered(RecordingHaptics& device, int count) {
    for (int i = 0; i < count; ++i) device.Play(HapticPattern::SoftImpact, true, false, i);
}

TEST(RecordingHaptics, ALongRunKeepsTheLatestPlaysInOrderAndStaysBounded) {
    int heard = 0;
    RecordingHaptics device([&heard](const engine::HapticPlay&) { ++heard; });
    const int plays = 10 * static_cast<int>(RecordingHaptics::kKept) + 7;
    PlayNumbered(device, plays);

    EXPECT_EQ(heard, plays) << "every play still reaches the listener (the trace)";
    const std::size_t kept = device.Played().size();
    EXPECT_GE(kept, RecordingHaptics::kKept);
    EXPECT_LE(kept, 2 * RecordingHaptics::kKept);
    for (std::size_t i = 0; i < kept; ++i) {
        // The kept plays must be the last ones without a gap: with 12 plays and 5 kept, the ids
        // would run from 7 to 11.
        ASSERT_EQ(device.Played()[i].controllerId, plays - static_cast<int>(kept) + static_cast<int>(i));
    }
}

TEST(RecordingHaptics, AShortRunKeepsEveryPlay) {
    RecordingHaptics device;
    PlayNumbered(device, 3);
    ASSERT_EQ(device.Played().size(), 3u);
    EXPECT_EQ(device.Played()[0], (engine::HapticPlay{HapticPattern::SoftImpact, true, false, 0}));
    EXPECT_EQ(device.Played()[2].controllerId, 2);
}

}  // namespace
