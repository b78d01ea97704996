/*
 * Runs a LoopHelpers component in the test runtime and checks that it passes on the loop's ticks,
 * hosts routines and gives way to an earlier live hub. The fixture creates the first hub before
 * the test body starts, and Record appends tick names to one shared list, so order and count are
 * compared together.
 */
#include "framework/time/loop_helpers.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/routines/waits.h"
#include "engine/runtime/runtime.h"
#include "support/runtime_fixture.h"

namespace tarnel {
namespace {

class LoopHelpersTest : public testing_support::RuntimeTest {
protected:
    LoopHelpersTest() : hub(World().CreateObject("LoopHelpers").AddComponent<LoopHelpers>()) {}

    void Record(const EventView<>& event, const char* what) {
        event.Subscribe(Callback<>([this, what] { ticks.push_back(what); }));
    }

    LoopHelpers& hub;
    std::vector<std::string> ticks;
};

TEST_F(LoopHelpersTest, ReBroadcastsTheFrameLateFramePhysicsAndDebugDrawingTicks) {
    Record(hub.OnFrameTick(), "frame");
    Record(hub.OnLateFrameTick(), "late");
    Record(hub.OnPhysicsTick(), "physics");
    Record(hub.OnDebugDrawEvent(), "draw");
    Frames(2);  // 1/30 s: one physics step of 0.02 s; each frame's render step draws
    // At 1/60 s a frame, the first frame leaves the physics clock short of 0.02 s. The second
    // brings it to about 0.033 s, so the single physics step comes ahead of that frame's own tick.
    EXPECT_EQ(ticks, (std::vector<std::string>{"frame", "late", "draw", "physics", "frame", "late", "draw"}));
}

TEST_F(LoopHelpersTest, StartsAndStopsRoutinesOnItsOwnComponent) {
    int steps = 0;
    // The captures live in the closure, not in the coroutine frame, so the lambda needs a name and
    // must outlive the routine.
    auto counting = [&]() -> engine::Routine {
        for (;;) {
            ++steps;
            co_await engine::NextFrame();
        }
    };
    const engine::RoutineHandle handle = hub.StartRoutine(counting());
    Frames(2);
    // One step runs as the routine starts and one more in each of the two frames: 1 + 2 = 3.
    EXPECT_EQ(steps, 3);
    hub.StopRoutine(handle);
    hub.StopRoutine(handle);  // stopping an ended routine does nothing
    Frames(2);
    EXPECT_EQ(steps, 3);
}

TEST_F(LoopHelpersTest, ASecondHubDeactivatesAndGoesAtTheEndOfTheFrameUnlessTheFirstIsGone) {
    auto& second = World().CreateObject("Second").AddComponent<LoopHelpers>();
    // Deactivation is visible at once, while the removal needs the frame below to end.
    EXPECT_FALSE(second.GetObject().ActiveSelf());
    EXPECT_EQ(LoopHelpers::Instance(), &hub);
    Frames(1);
    EXPECT_EQ(World().Find("Second"), nullptr);

    World().DestroyImmediate(hub.GetObject());
    auto& third = World().CreateObject("Third").AddComponent<LoopHelpers>();
    EXPECT_EQ(LoopHelpers::Instance(), &third) << "a hub that died does not count";
}

}  // namespace
}  // namespace tarnel
