/*
 * Checks at which point of a frame a component's routine advances, what stops it, and which
 * objects may not start one. Walker appends a string to one vector both from its routine and from
 * LateUpdate, so the vector's order is the order of the phases. The tests start the routine on
 * objects of the fixture's world, run frames and compare the vector. A refused start shows as an
 * empty handle plus a log line.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/routines/routines.h"
#include "engine/routines/waits.h"
#include "engine/scene/world.h"
#include "support/runtime_fixture.h"

namespace runtime_tests {
namespace {

using ComponentRoutines = testing_support::RuntimeTest;

struct Walker : engine::Component {
    engine::Routine Walk() {
        steps.push_back("first");
        co_await engine::NextFrame();
        steps.push_back("next frame");
        co_await engine::EndOfFrame();
        steps.push_back("end of frame");
        co_await engine::WaitSeconds(0.5f);
        steps.push_back("after 0.5 s");
    }
    void LateUpdate() { steps.push_back("late"); }
    std::vector<std::string> steps;
};

TEST_F(ComponentRoutines, RunInTheirFramePhases) {
    auto& walker = World().CreateObject("w").AddComponent<Walker>();
    walker.StartRoutine(walker.Walk());
    EXPECT_EQ(walker.steps, std::vector<std::string>{"first"}) << "the first step runs at once";
    Frames(1);
    EXPECT_EQ(walker.steps, (std::vector<std::string>{"first", "next frame", "late", "end of frame"}))
        << "next-frame waits resume before LateUpdate, end-of-frame waits after it";
    walker.steps.clear();
    auto waited = [&] { return std::find(walker.steps.begin(), walker.steps.end(), "after 0.5 s") != walker.steps.end(); };
    Frames(29);  // 0.483 s after the wait began
    EXPECT_FALSE(waited());
    // Brings the wait to 31 frames of 1/60 s, about 0.517 s. The 30th frame falls right on 0.5 s,
    // where float rounding could decide either way, so nothing is checked there.
    Frames(2);
    EXPECT_TRUE(waited());
}

TEST_F(ComponentRoutines, StopWhenTheObjectIsDeactivatedButNotWhenTheComponentIsDisabled) {
    auto& parent = World().CreateObject("parent");
    auto& object = World().CreateObject("w");
    object.GetTransform().SetParent(&parent.GetTransform());
    auto& walker = object.AddComponent<Walker>();
    walker.StartRoutine(walker.Walk());
    walker.SetEnabled(false);
    Frames(1);
    // The three are "first", "next frame" and "end of frame"; "late" is missing because a disabled
    // component gets no LateUpdate.
    EXPECT_EQ(walker.steps.size(), 3u) << "a disabled component's routine goes on";

    parent.SetActive(false);
    parent.SetActive(true);
    walker.steps.clear();
    // One second, well past the 0.5 s wait the routine was in. The walker is still disabled, so no
    // "late" entry can fill the list.
    Frames(60);
    EXPECT_TRUE(walker.steps.empty()) << "deactivating a parent stopped it";

    object.SetActive(false);
    EXPECT_TRUE(walker.StartRoutine(walker.Walk()) == engine::RoutineHandle());
    EXPECT_TRUE(log.Contains("Routine couldn't be started because the game object 'w' is inactive!"));
}

TEST_F(ComponentRoutines, StopWhenTheObjectIsDestroyed) {
    auto& object = World().CreateObject("w");
    auto& walker = object.AddComponent<Walker>();
    const engine::RoutineHandle handle = walker.StartRoutine(walker.Walk());
    EXPECT_TRUE(Engine().GetRoutines().IsRunning(handle));
    World().DestroyImmediate(object);
    EXPECT_FALSE(Engine().GetRoutines().IsRunning(handle));
    // A routine left in a wait list would resume in these frames, on a component that is gone.
    Frames(2);
}

// Only the runtime's world tells the runtime to stop a component's routines, and never of a
// template: elsewhere a routine would outlive its component.
TEST_F(ComponentRoutines, DoNotStartOnObjectsWhoseEndWouldNotStopThem) {
    engine::World foreign;
    auto& abroad = foreign.CreateObject("abroad").AddComponent<Walker>();
    auto& stencil = World().CreateTemplateObject("stencil").AddComponent<Walker>();
    for (Walker* walker : {&abroad, &stencil}) {
        const std::string& name = walker->GetObject().Name();
        SCOPED_TRACE(name);
        EXPECT_TRUE(walker->StartRoutine(walker->Walk()) == engine::RoutineHandle());
        // Not even "first" was recorded: calling Walk() runs none of its body, and the refused
        // start did not either.
        EXPECT_TRUE(walker->steps.empty());
        EXPECT_TRUE(log.Contains("Routine couldn't be started because the game object '" + name +
                                 "' is not in a scene of the running world!"));
    }
}

}  // namespace
}  // namespace runtime_tests
