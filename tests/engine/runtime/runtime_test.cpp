#include <gtest/gtest.h>

#include <set>

#include "engine/debug/debug_draw.h"
#include "engine/input/input.h"
#include "engine/runtime/input.h"
#include "engine/runtime/preferences.h"
#include "engine/runtime/random.h"
#include "engine/runtime/runtime.h"
#include "engine/runtime/time.h"
#include "engine/scene/world.h"
#include "support/runtime_fixture.h"

namespace runtime_tests {
namespace {

using Runtime = testing_support::RuntimeTest;

TEST_F(Runtime, TimeScaleStopsScaledTimeAndFixedSteps) {
    struct Stepper : engine::Component {
        void FixedUpdate() { ++steps; dt = engine::Time::DeltaTime(); }
        int steps = 0;
        float dt = 0;
    };
    auto& stepper = World().CreateObject("s").AddComponent<Stepper>();
    Frames(60);  // one second: 50 steps of 0.02 s
    EXPECT_EQ(stepper.steps, 50);
    EXPECT_FLOAT_EQ(stepper.dt, 0.02f) << "physics steps read the fixed step as frame time";
    engine::Time::SetTimeScale(0.0f);
    Frames(60);
    EXPECT_EQ(stepper.steps, 50);
    EXPECT_NEAR(engine::Time::Now(), 1.0f, 1e-4f);
    EXPECT_NEAR(engine::Time::UnscaledTime(), 2.0f, 1e-4f);
    EXPECT_FLOAT_EQ(engine::Time::DeltaTime(), 0.0f);
    engine::Time::SetTimeScale(0.5f);
    Frames(60);
    EXPECT_EQ(stepper.steps, 75);
    EXPECT_EQ(engine::Time::FrameCount(), 180);
}

TEST_F(Runtime, APressAndAReleaseInOneFrameAreBothSeen) {
    auto& runtime = Engine();
    runtime.PushEvent({engine::PlatformEvent::Kind::PointerDown, {10, 20}});
    runtime.PushEvent({engine::PlatformEvent::Kind::PointerUp, {30, 40}});
    Frames(1);
    EXPECT_TRUE(engine::Input::GetMouseButtonDown(0));
    EXPECT_TRUE(engine::Input::GetMouseButtonUp(0));
    EXPECT_FALSE(engine::Input::GetMouseButton(0));
    EXPECT_EQ(engine::Input::MousePosition(), engine::Vector2(30, 40));
    EXPECT_FALSE(engine::Input::GetMouseButtonDown(1));

    runtime.PushEvent({engine::PlatformEvent::Kind::PointerDown, {1, 1}});
    Frames(1);
    EXPECT_TRUE(engine::Input::GetMouseButtonDown(0));
    Frames(1);
    EXPECT_FALSE(engine::Input::GetMouseButtonDown(0)) << "pressed is for one frame";
    EXPECT_TRUE(engine::Input::GetMouseButton(0));

    runtime.PushEvent({engine::PlatformEvent::Kind::KeyDown, {}, engine::KeyCode::R});
    runtime.PushEvent({engine::PlatformEvent::Kind::Resize, {}, engine::KeyCode::None, 720, 1280});
    Frames(1);
    EXPECT_TRUE(engine::Input::GetKeyDown(engine::KeyCode::R));
    EXPECT_EQ(engine::Screen::Width(), 720);
    Frames(1);
    EXPECT_FALSE(engine::Input::GetKeyDown(engine::KeyCode::R));
    EXPECT_TRUE(engine::Input::GetKey(engine::KeyCode::R));
}

TEST_F(Runtime, EveryFrameRunsTheDebugDrawPassSoShapesDoNotPileUp) {
    engine::DebugDraw::SetRecording(true);  // release builds record only when asked
    int passes = 0;
    engine::DebugDraw::AddDrawer([&] {
        ++passes;
        engine::DebugDraw::DrawSphere({0, 1, 0}, 0.5f);
    });
    engine::DebugDraw::DrawCube({0, 0, 0}, {1, 1, 1});  // outside a pass: gone at the next
    Frames(3);
    EXPECT_EQ(passes, 3) << "headless too, with no render device";
    ASSERT_EQ(engine::DebugDraw::Shapes().size(), 1u);
    EXPECT_EQ(engine::DebugDraw::Shapes()[0].kind, engine::DebugShape::Kind::Sphere);
}

int g_instance = 0;

TEST_F(Runtime, TeardownResetsRegisteredSingleInstances) {
    g_instance = 7;
    engine::Runtime::AtTeardown([] { g_instance = 0; });
    Restart();
    EXPECT_EQ(g_instance, 0);
    EXPECT_EQ(World().ObjectCount(), 0u) << "a fresh world";
    EXPECT_THROW(engine::Runtime second{engine::RuntimeOptions{}}, std::logic_error);
}

TEST_F(Runtime, RandomRangesKeepTheirBounds) {
    std::set<int> seen;
    for (int i = 0; i < 2000; ++i) {
        const int v = engine::Random::Range(0, 3);
        seen.insert(v);
        const float f = engine::Random::Range(-0.0075f, 0.0075f);
        ASSERT_GE(f, -0.0075f);
        ASSERT_LE(f, 0.0075f);
    }
    EXPECT_EQ(seen, (std::set<int>{0, 1, 2})) << "the upper bound of the integer range is exclusive";
    EXPECT_EQ(engine::Random::Range(5, 5), 5);

    Restart(42);
    const float a = engine::Random::Value();
    Restart(42);
    EXPECT_EQ(engine::Random::Value(), a) << "the same seed gives the same run";
}

TEST_F(Runtime, TraceRecordsLogLinesAndObjectCounts) {
    engine::Log::Warning("careful");
    World().CreateObject("o");
    Frames(1);
    const std::string trace = TraceText();
    EXPECT_NE(trace.find(R"({"event":"log","frame":0,"level":"warning","text":"careful"})"), std::string::npos);
    EXPECT_NE(trace.find(R"({"alive":1,"created":1,"destroyed":0,"event":"objects","frame":1})"), std::string::npos);
}

TEST_F(Runtime, PreferencesOutliveTheRuntimeAndAreTraced) {
    engine::Preferences::SetInt("LevelIndex", 3);
    engine::Preferences::SetString("Name", "midge");
    EXPECT_NE(TraceText().find(R"("event":"pref_write","frame":0,"key":"LevelIndex","kind":"set","type":"int","value":"3")"),
              std::string::npos);
    Restart();
    EXPECT_EQ(engine::Preferences::GetInt("LevelIndex"), 3);
    EXPECT_EQ(engine::Preferences::GetFloat("LevelIndex", 1.5f), 1.5f) << "another type reads as the default";
    EXPECT_EQ(engine::Preferences::GetString("Name"), "midge");
    EXPECT_TRUE(std::filesystem::exists(DataDirectory() / "prefs.db"));
}

}  // namespace
}  // namespace runtime_tests
