/*
 * Checks the services a running game reaches through static calls (time, input, debug drawing,
 * random numbers, the trace and preferences) against the one runtime that the fixture owns. Most
 * tests change something, run a number of 1/60 s frames and read the state back. Restart() ends
 * that runtime and boots another, which shows what is reset, what a seed repeats and what stays on
 * disk. The last test builds its own preference store and makes its commits fail, to follow log
 * lines from the writer thread to the main one.
 */
#include <gtest/gtest.h>

#include <sqlite3.h>

#include <chrono>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "backends/disk/disk_data_store.h"
#include "engine/core/log.h"
#include "engine/debug/debug_draw.h"
#include "engine/input/input.h"
#include "engine/prefs/preference_store.h"
#include "engine/runtime/input.h"
#include "engine/runtime/preferences.h"
#include "engine/runtime/random.h"
#include "engine/runtime/runtime.h"
#include "engine/runtime/time.h"
#include "engine/runtime/trace.h"
#include "engine/scene/world.h"
#include "support/runtime_fixture.h"

namespace runtime_tests {
namespace {

using namespace std::chrono_literals;
using Runtime = testing_support::RuntimeTest;

TEST_F(Runtime, TimeScaleStopsScaledTimeAndFixedSteps) {
    struct Stepper : engine::Component {
        // The frame time is read inside the step because it differs there: 0.02 s, while a frame
        // lasts 1/60 s.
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
    // Unscaled time ran on through the second in which scaled time stood still, hence 2 s against
    // 1 s.
    EXPECT_NEAR(engine::Time::UnscaledTime(), 2.0f, 1e-4f);
    EXPECT_FLOAT_EQ(engine::Time::DeltaTime(), 0.0f);
    engine::Time::SetTimeScale(0.5f);
    Frames(60);
    // 60 frames at half speed are 0.5 s of scaled time, which is 25 steps of 0.02 s on top of the
    // 50 from before.
    EXPECT_EQ(stepper.steps, 75);
    // Frames are counted at any time scale, the 60 paused ones included: 3 x 60.
    EXPECT_EQ(engine::Time::FrameCount(), 180);
}

TEST_F(Runtime, APressAndAReleaseInOneFrameAreBothSeen) {
    auto& runtime = Engine();
    runtime.PushEvent({engine::PlatformEvent::Kind::PointerDown, {10, 20}});
    runtime.PushEvent({engine::PlatformEvent::Kind::PointerUp, {30, 40}});
    Frames(1);
    EXPECT_TRUE(engine::Input::GetMouseButtonDown(0));
    EXPECT_TRUE(engine::Input::GetMouseButtonUp(0));
    // Down and up are both reported for the frame, but the button counts as held by its state
    // after the last event, and the position is that of the last event too.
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
    // Three passes drew one sphere each and one is left, so each pass starts from an empty list.
    // That also removed the cube.
    ASSERT_EQ(engine::DebugDraw::Shapes().size(), 1u);
    EXPECT_EQ(engine::DebugDraw::Shapes()[0].kind, engine::DebugShape::Kind::Sphere);
}

// At namespace scope, so the teardown callback can reset it without capturing anything.
int g_instance = 0;

TEST_F(Runtime, TeardownResetsRegisteredSingleInstances) {
    g_instance = 7;
    engine::Runtime::AtTeardown([] { g_instance = 0; });
    Restart();
    EXPECT_EQ(g_instance, 0);
    EXPECT_EQ(World().ObjectCount(), 0u) << "a fresh world";
    // The fixture's runtime is still up, and a second one beside it is refused.
    EXPECT_THROW(engine::Runtime second{engine::RuntimeOptions{}}, std::logic_error);
}

TEST_F(Runtime, RandomRangesKeepTheirBounds) {
    std::set<int> seen;
    // With 2000 draws from three values, missing one of them by chance is practically impossible,
    // so the set comparison below is stable.
    for (int i = 0; i < 2000; ++i) {
        const int v = engine::Random::Range(0, 3);
        seen.insert(v);
        const float f = engine::Random::Range(-0.0075f, 0.0075f);
        ASSERT_GE(f, -0.0075f);
        ASSERT_LE(f, 0.0075f);
    }
    EXPECT_EQ(seen, (std::set<int>{0, 1, 2})) << "the upper bound of the integer range is exclusive";
    // An empty range gives its lower bound instead of failing.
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
    // The warning was logged before the first frame, so it carries frame 0. The object was created
    // then as well, but is counted in the line that frame 1 writes.
    EXPECT_NE(trace.find(R"({"event":"log","frame":0,"level":"warning","text":"careful"})"), std::string::npos);
    EXPECT_NE(trace.find(R"({"alive":1,"created":1,"destroyed":0,"event":"objects","frame":1})"), std::string::npos);
}

TEST_F(Runtime, PreferencesOutliveTheRuntimeAndAreTraced) {
    engine::Preferences::SetInt("LevelIndex", 3);
    engine::Preferences::SetString("Name", "midge");
    EXPECT_NE(TraceText().find(R"("event":"pref_write","frame":0,"key":"LevelIndex","kind":"set","type":"int","value":"3")"),
              std::string::npos);
    // The data directory outlives the restart, so the new runtime reads what the old one stored.
    Restart();
    EXPECT_EQ(engine::Preferences::GetInt("LevelIndex"), 3);
    EXPECT_EQ(engine::Preferences::GetFloat("LevelIndex", 1.5f), 1.5f) << "another type reads as the default";
    EXPECT_EQ(engine::Preferences::GetString("Name"), "midge");
    EXPECT_TRUE(std::filesystem::exists(DataDirectory() / "prefs.db"));
}

TEST_F(Runtime, TheEndOfFramePolicyCommitsPreferencesAtTheEndOfEachFrame) {
    Restart(0, engine::CommitPolicy::EndOfFrame);
    engine::Preferences::SetInt("LevelIndex", 4);
    backend::DiskDataStore disk(DataDirectory());
    // A new store over the same directory knows only what has been committed, so it shows the disk
    // and not the value the runtime still holds in memory.
    EXPECT_FALSE(engine::PreferenceStore(disk).HasKey("LevelIndex"));
    Frames(1);
    EXPECT_EQ(engine::PreferenceStore(disk).GetInt("LevelIndex"), 4) << "on disk after the frame";
}

// Records on which thread each line reached the sinks.
class ThreadRecordingSink final : public engine::LogSink {
public:
    void Write(engine::LogLevel, std::string_view text) override {
        const std::lock_guard lock(_mutex);
        _lines.emplace_back(std::string(text), std::this_thread::get_id());
    }
    // Returns a copy made under the lock, so the caller can go through the lines without holding
    // it.
    std::vector<std::pair<std::string, std::thread::id>> Lines() {
        const std::lock_guard lock(_mutex);
        return _lines;
    }

private:
    std::mutex _mutex;  // only so that the fault this test looks for is reported, not raced on
    std::vector<std::pair<std::string, std::thread::id>> _lines;
};

// A commit that fails on the preference writer thread is logged there; the line must reach the
// trace from the main thread, at the start of a frame, while the main thread writes the trace too.
TEST_F(Runtime, LogLinesOfTheWriterThreadReachTheTraceFromTheMainThread) {
    ThreadRecordingSink threads;
    engine::Log::AddSink(&threads);
    backend::DiskDataStore data(DataDirectory() / "writer");
    std::optional<engine::PreferenceStore> store;
    // The short delay makes the writer try to commit soon, and the short timeout makes it give up
    // on a locked database at once instead of waiting for the lock.
    store.emplace(data, engine::PreferenceStore::Options{.commitDelay = 5ms, .busyTimeout = 1ms});
    sqlite3* holder = nullptr;
    ASSERT_EQ(sqlite3_open((data.DataDirectory() / engine::PreferenceFileName).c_str(), &holder), SQLITE_OK);
    // A second connection takes SQLite's exclusive lock, so the store's commits fail until the
    // rollback below. It does so after the store is built, so that opening the store does not meet
    // the lock.
    ASSERT_EQ(sqlite3_exec(holder, "BEGIN EXCLUSIVE", nullptr, nullptr, nullptr), SQLITE_OK);
    store->SetInt("k", 1);
    const auto deadline = std::chrono::steady_clock::now() + 10s;
    // The writer fails at a moment of its own, so frames run until the line shows up. The deadline
    // keeps a missing line from hanging the test.
    while (TraceText().find("commit failed") == std::string::npos && std::chrono::steady_clock::now() < deadline) {
        engine::Trace::Emit("tick");
        Frames(1);
        std::this_thread::sleep_for(1ms);
    }
    // Releases the lock before the store is destroyed, so that its end does not meet a locked
    // database.
    sqlite3_exec(holder, "ROLLBACK", nullptr, nullptr, nullptr);
    sqlite3_close(holder);
    store.reset();
    // Lines from the writer are handed on at the start of a frame, so one more frame delivers what
    // it logged before it ended. The sink has to be removed after that, and before it goes out of
    // scope.
    Frames(1);
    engine::Log::RemoveSink(&threads);

    EXPECT_NE(TraceText().find("commit failed"), std::string::npos);
    int failures = 0;
    for (const auto& [text, thread] : threads.Lines()) {
        if (text.find("commit failed") == std::string::npos) continue;
        ++failures;
        EXPECT_EQ(thread, std::this_thread::get_id()) << text;
    }
    // Without this the loop would also pass if no failure line had reached the sink.
    EXPECT_GT(failures, 0);
}

}  // namespace
}  // namespace runtime_tests
