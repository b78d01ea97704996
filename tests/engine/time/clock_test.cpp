/*
 * Feeds the clock frame lengths and checks the game time, unscaled time and fixed steps that come
 * out. Each frame begins with BeginFrame, after which FixedSteps takes the steps due, counts them
 * and closes them. Only after that closing call does DeltaTime give the frame's own length again.
 */
#include "engine/time/clock.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

int FixedSteps(engine::Clock& clock) {
    int steps = 0;
    while (clock.TakeFixedStep()) {
        EXPECT_FLOAT_EQ(clock.DeltaTime(), engine::Clock::kFixedDeltaTime) << "inside a fixed step";
        ++steps;
    }
    clock.EndFixedSteps();
    return steps;
}

TEST(Clock, FixedStepsFollowScaledTimeWithoutDrift) {
    engine::Clock clock;
    std::vector<int> steps;
    for (int frame = 0; frame < 6; ++frame) {
        clock.BeginFrame(1.0f / 60.0f);
        steps.push_back(FixedSteps(clock));
    }
    EXPECT_EQ(steps, (std::vector<int>{0, 1, 1, 1, 1, 1})) << "0.02 s steps in 1/60 s frames";
    EXPECT_FLOAT_EQ(clock.DeltaTime(), 1.0f / 60.0f) << "outside a fixed step";

    for (int frame = 0; frame < 60 * 600; ++frame) {
        clock.BeginFrame(1.0f / 60.0f);
        FixedSteps(clock);
    }
    // The 36000 frames and the six before them make 36006 / 60 = 600.1 s.
    EXPECT_NEAR(clock.Time(), 600.1f, 1e-3f);
    EXPECT_NEAR(clock.FixedTime(), clock.Time(), engine::Clock::kFixedDeltaTime);
}

TEST(Clock, AStallCountsAsAThirdOfASecondAndTimeScaleZeroStopsGameTime) {
    engine::Clock clock;
    clock.BeginFrame(5.0f);
    EXPECT_FLOAT_EQ(clock.UnscaledDeltaTime(), engine::Clock::kMaximumDeltaTime);
    // Sixteen steps of 0.02 s take 0.32 s, the most that fit into a third of a second.
    EXPECT_EQ(FixedSteps(clock), 16);

    clock.SetTimeScale(-1.0f);
    EXPECT_EQ(clock.TimeScale(), 0.0f) << "no negative scale";
    const float before = clock.Time();
    clock.BeginFrame(0.1f);
    EXPECT_EQ(FixedSteps(clock), 0);
    EXPECT_EQ(clock.Time(), before);
    EXPECT_FLOAT_EQ(clock.UnscaledTime(), engine::Clock::kMaximumDeltaTime + 0.1f);
    EXPECT_EQ(clock.FrameCount(), 2);
}

}  // namespace
