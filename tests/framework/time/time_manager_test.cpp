/*
 * Checks how TimeManager keeps its paused state, its remembered scale and the engine's global time
 * scale in step. Create makes a manager and subscribes recorders to its two events, so a test
 * changes the state, runs frames where time matters, and then compares the recorded announcements.
 * The engine scale can also be written directly, which lets tests start from a state the manager
 * did not set.
 */
#include "framework/time/time_manager.h"

#include <gtest/gtest.h>

#include <vector>

#include "engine/runtime/runtime.h"
#include "engine/runtime/time.h"
#include "support/runtime_fixture.h"

namespace tarnel {
namespace {

class TimeManagerTest : public testing_support::RuntimeTest {
public:
    TimeManager& Create() {
        auto& manager = World().CreateObject("TimeManager").AddComponent<TimeManager>();
        manager.OnPauseEvent().Subscribe(Callback<bool>([this](bool paused) { Paused(paused); }));
        manager.OnTimescaleChangedEvent().Subscribe(Callback<float>([this](float scale) { Scaled(scale); }));
        return manager;
    }
    // Reads the engine's scale inside the announcement, so the list shows whether the scale
    // changed before or after subscribers were told.
    void Paused(bool paused) {
        pauses.push_back(paused);
        scaleAtPause.push_back(engine::Time::TimeScale());
    }
    void Scaled(float scale) { scales.push_back(scale); }

    std::vector<bool> pauses;
    std::vector<float> scaleAtPause;
    std::vector<float> scales;
};

TEST_F(TimeManagerTest, AScaleWrittenWhilePausedTakesEffectAtTheUnpause) {
    TimeManager& manager = Create();
    EXPECT_EQ(TimeManager::Instance(), &manager);
    manager.SetIsPaused(true);
    // While paused, the new scale is only remembered: Timescale stays 0 and LastTimeScale becomes
    // 0.5.
    manager.SetTimescale(0.5f);
    EXPECT_FLOAT_EQ(manager.Timescale(), 0.0f);
    EXPECT_FLOAT_EQ(manager.LastTimeScale(), 0.5f);
    const float before = engine::Time::Now();
    Frames(6);
    EXPECT_FLOAT_EQ(engine::Time::Now(), before) << "scaled time stands still while paused";

    manager.SetIsPaused(false);
    EXPECT_FLOAT_EQ(manager.Timescale(), 0.5f);
    Frames(6);
    // Six frames of 1/60 s are 0.1 s of real time, and at scale 0.5 that advances scaled time by
    // 0.05 s.
    EXPECT_NEAR(engine::Time::Now() - before, 0.05f, 1e-5f);
    EXPECT_EQ(pauses, (std::vector<bool>{true, false}));
    EXPECT_EQ(scaleAtPause, (std::vector<float>{0.0f, 0.5f})) << "subscribers see the scale already changed";
    // One entry for the whole sequence: stopping at 0 for the pause is not reported as a scale
    // change.
    EXPECT_EQ(scales, std::vector<float>{0.5f});
}

TEST_F(TimeManagerTest, UnpausingWhileRunningRestoresTheRememberedScaleAndAnnounces) {
    TimeManager& manager = Create();
    engine::Time::SetTimeScale(2.0f);  // behind the manager's back: it does not notice
    EXPECT_FALSE(manager.IsPaused());
    manager.SetIsPaused(false);
    // The manager still remembers 1, so the 2 written directly to the engine is overwritten. The
    // pause event fires although the paused state did not change.
    EXPECT_FLOAT_EQ(engine::Time::TimeScale(), 1.0f);
    EXPECT_EQ(pauses, std::vector<bool>{false});
}

TEST_F(TimeManagerTest, CreatedAtScaleZeroItStartsPausedAndUnpausingKeepsZero) {
    // Must come before Create, because the manager takes its starting state from the engine's
    // scale at creation.
    engine::Time::SetTimeScale(0.0f);
    TimeManager& manager = Create();
    EXPECT_TRUE(manager.IsPaused());
    EXPECT_FLOAT_EQ(manager.LastTimeScale(), 0.0f);
    manager.SetIsPaused(false);
    EXPECT_FLOAT_EQ(engine::Time::TimeScale(), 0.0f);
    // The manager is no longer paused here, even at scale 0, so a new scale reaches the engine at
    // once.
    manager.SetTimescale(1.0f);
    EXPECT_FLOAT_EQ(engine::Time::TimeScale(), 1.0f);
}

TEST_F(TimeManagerTest, ASecondManagerRemovesItsObjectAtOnceEvenAfterTheFirstDied) {
    TimeManager& first = Create();
    World().CreateObject("Second").AddComponent<TimeManager>();
    EXPECT_EQ(World().Find("Second"), nullptr) << "removed immediately";
    EXPECT_EQ(TimeManager::Instance(), &first);

    World().DestroyImmediate(first.GetObject());
    World().CreateObject("Third").AddComponent<TimeManager>();
    // The dead first manager still blocks a successor, yet Instance gives null for it, so from
    // here on there is no usable manager.
    EXPECT_EQ(World().Find("Third"), nullptr) << "the test is on the reference, not on its life";
    EXPECT_EQ(TimeManager::Instance(), nullptr);
}

TEST_F(TimeManagerTest, ASubscriberMayUnsubscribeItselfDuringTheAnnouncement) {
    TimeManager& manager = Create();
    int once = 0;
    Callback<bool> self([&](bool) { ++once; });
    manager.OnPauseEvent().Subscribe(self);
    // Subscribed after self, so in the first announcement self has already run when it is removed.
    // The second announcement no longer reaches it, which leaves the count at 1, while the
    // recorder from Create hears both.
    manager.OnPauseEvent().Subscribe(Callback<bool>([&](bool) { manager.OnPauseEvent().Unsubscribe(self); }));
    manager.SetIsPaused(true);
    manager.SetIsPaused(false);
    EXPECT_EQ(once, 1);
    EXPECT_EQ(pauses, (std::vector<bool>{true, false}));
}

}  // namespace
}  // namespace tarnel
