/*
 * Steps a Tweens pool by hand and checks how tweens end: by kill, by completion, through a
 * destroyed target or from inside a callback, and what their handles do afterwards. The fixture's
 * recorded tweens write their setter, update and completion calls into one shared log, so a test
 * can compare the exact order across several tweens. Many tests run a frame first and clear the
 * log, which leaves only the entries caused by the step under test.
 */
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "engine/core/log.h"
#include "engine/runtime/tweening.h"
#include "engine/tween/tweens.h"

namespace engine {
namespace {

// Records the order of setter writes and callbacks of named tweens.
class TweenLifetime : public testing::Test {
protected:
    Tween Recorded(std::string name, float from, float to, float duration) {
        // The callbacks run long after this call returns, so they hold their own copy of the name.
        // They reach the log through the fixture, which also owns the pool.
        return tweens
            .Float(from, to, duration, [this, name](float v) { log.push_back(name + "=" + Short(v)); })
            .SetEase(Ease::Linear)
            .OnUpdate([this, name] { log.push_back(name + ".update"); })
            .OnComplete([this, name] { log.push_back(name + ".complete"); });
    }
    // The cast truncates, which loses nothing for the quarter steps used here: 0.25 becomes "25".
    static std::string Short(float v) { return std::to_string(static_cast<int>(v * 100.0f)); }
    void Frame(float delta = 0.25f) { tweens.Update(delta, delta); }

    Tweens tweens;
    std::vector<std::string> log;
};

using Log = std::vector<std::string>;

TEST_F(TweenLifetime, KillWithoutCompletingLeavesTheValueAndRunsNothing) {
    Tween tween = Recorded("a", 0.0f, 1.0f, 1.0f);
    Frame();
    log.clear();
    tween.Kill();
    // A further frame after the kill would log "a=50" if the tween were still being advanced.
    Frame();
    EXPECT_TRUE(log.empty());
    EXPECT_FALSE(tween.IsActive());
    EXPECT_EQ(tweens.ActiveCount(), 0);
}

TEST_F(TweenLifetime, KillWithCompleteJumpsToTheEndThenCompletesOnce) {
    Tween tween = Recorded("a", 0.0f, 1.0f, 1.0f);
    Frame();
    log.clear();
    // The value stands at 0.25 after one frame. Completing writes the end value through the setter
    // and runs the update callback before the completion callback.
    tween.Kill(true);
    EXPECT_EQ(log, (Log{"a=100", "a.update", "a.complete"}));
    tween.Kill(true);  // already ended
    Frame();
    EXPECT_EQ(log.size(), 3u);
}

TEST_F(TweenLifetime, CompletingAnUnstartedTweenReadsItsStartAndEndsOnTheEndValue) {
    float value = 2.0f;
    bool completed = false;
    Tween tween = tweens.To([&] { return value; }, [&](float v) { value = v; }, 5.0f, 1.0f)
                      .SetLoops(3, LoopType::Yoyo)
                      .SetDelay(10.0f)
                      .OnComplete([&] { completed = true; });
    // No update has run yet, so the kill itself has to read the start value 2 and pass over the
    // ten second delay. Three yoyo loops go 2 to 5, 5 to 2 and 2 to 5, so the last one ends on 5.
    tween.Kill(true);
    EXPECT_EQ(value, 5.0f);
    EXPECT_TRUE(completed);

    // This tween starts from the 5 left by the first one. Its loops go 5 to 9 and 9 to 5, so
    // completing must write the start value, which is known only once the getter has been read.
    tweens.To([&] { return value; }, [&](float v) { value = v; }, 9.0f, 1.0f)
        .SetLoops(2, LoopType::Yoyo)
        .Kill(true);
    EXPECT_EQ(value, 5.0f) << "an even yoyo ends where it started";
}

TEST_F(TweenLifetime, KillAllEndsEverythingSilently) {
    Recorded("a", 0.0f, 1.0f, 1.0f);
    Recorded("b", 0.0f, 1.0f, 1.0f);
    tweens.DelayedCall(0.5f, [this] { log.push_back("call"); });
    tweens.KillAll();
    EXPECT_EQ(tweens.ActiveCount(), 0);
    // One second covers the delayed call and the full length of both tweens, so a survivor would
    // show up in the log.
    Frame(1.0f);
    EXPECT_TRUE(log.empty());
}

TEST_F(TweenLifetime, DelayedCallCompletesWhenKilledWithComplete) {
    int calls = 0;
    Tween call = tweens.DelayedCall(2.0f, [&] { ++calls; });
    call.Kill(true);
    // The clock passes the two second mark here, where a call that was still waiting would fire a
    // second time.
    Frame(3.0f);
    EXPECT_EQ(calls, 1);
}

struct Prop : Object {};

TEST_F(TweenLifetime, DestroyedTargetEndsTheTweenSilently) {
    uint32_t slotGeneration = 1;
    Prop prop;
    // Bind ties the prop to this counter, so raising the counter makes the references taken below
    // stale without needing a world. The references must be made before the increment.
    Lifetimes::Bind(prop, &slotGeneration);
    Tween tween = Recorded("a", 0.0f, 1.0f, 1.0f).SetTarget(Ref<Prop>(prop));
    Tween completing = Recorded("b", 0.0f, 1.0f, 1.0f).SetTarget(Ref<Prop>(prop));
    Frame();
    log.clear();
    ++slotGeneration;  // the prop is destroyed
    // Even a completing kill must look at the target first, otherwise it would write the end value
    // for an object that is gone. The other tween is left for the next frame to end.
    completing.Kill(true);
    Frame();
    EXPECT_TRUE(log.empty());
    EXPECT_FALSE(tween.IsActive());
    EXPECT_FALSE(completing.IsActive());
}

TEST_F(TweenLifetime, StaleHandleDoesNothingToTheTweenThatReusedItsSlot) {
    Tween old = Recorded("old", 0.0f, 1.0f, 0.25f);
    Frame();
    EXPECT_FALSE(old.IsActive());
    const int slots = tweens.SlotCount();

    Tween fresh = Recorded("new", 0.0f, 1.0f, 1.0f);
    EXPECT_EQ(tweens.SlotCount(), slots) << "the ended tween's slot is reused";
    old.Kill(true);
    old.Pause();
    // If any of these calls reached the new tween, the next frame would differ from "new=25": a
    // five second delay, for instance, would leave the log empty.
    old.SetEase(Ease::InExpo).SetLoops(-1).SetDelay(5.0f).OnComplete([this] { log.push_back("stale"); });
    EXPECT_FALSE(old.IsActive());
    EXPECT_FALSE(old.IsPlaying());
    EXPECT_TRUE(fresh.IsPlaying());
    log.clear();
    Frame();
    EXPECT_EQ(log, (Log{"new=25", "new.update"}));

    // A default handle belongs to no tween and has to tolerate the same calls as a stale one.
    Tween empty;
    empty.Kill(true);
    EXPECT_FALSE(empty.IsActive());
}

TEST_F(TweenLifetime, TweensAdvanceInStartOrderAlsoAfterSlotReuse) {
    Recorded("a", 0.0f, 1.0f, 0.25f);
    Recorded("b", 0.0f, 1.0f, 1.0f);
    Recorded("c", 0.0f, 1.0f, 1.0f);
    Frame();  // a ends, its slot comes free
    // This tween may land in the slot that "a" left, ahead of "b" and "c", yet it must advance
    // after them. Order therefore follows the start of a tween, not its slot index.
    Recorded("d", 0.0f, 1.0f, 1.0f);
    log.clear();
    Frame();
    EXPECT_EQ(log, (Log{"b=50", "b.update", "c=50", "c.update", "d=25", "d.update"}));
}

TEST_F(TweenLifetime, TweenStartedDuringUpdateFirstAdvancesInTheNextUpdate) {
    // Setting OnComplete again replaces the callback from Recorded, which is why this one logs
    // "a.complete" itself.
    Recorded("a", 0.0f, 1.0f, 0.25f).OnComplete([this] {
        log.push_back("a.complete");
        // With zero duration this tween would finish at once if the running update picked it up,
        // so it shows most clearly that new tweens wait for the next one.
        Recorded("b", 0.0f, 1.0f, 0.0f);
        Recorded("c", 0.0f, 1.0f, 1.0f);
    });
    Frame();
    EXPECT_EQ(log, (Log{"a=100", "a.update", "a.complete"}));
    log.clear();
    Frame();
    EXPECT_EQ(log, (Log{"b=100", "b.update", "b.complete", "c=25", "c.update"}));
}

TEST_F(TweenLifetime, KillingItselfFromItsUpdateSkipsTheRestOfThatUpdate) {
    // The setter captures this handle by reference before it is assigned. That works because the
    // setter first runs in an update, when the assignment is done.
    Tween self;
    self = tweens
               .Float(0.0f, 4.0f, 1.0f,
                      [&](float v) {
                          log.push_back("set");
                          if (v >= 4.0f) self.Kill();  // on its final update: no completion
                      })
               .SetEase(Ease::Linear)
               .OnUpdate([this] { log.push_back("update"); })
               .OnComplete([this] { log.push_back("complete"); });
    Frame(1.0f);
    EXPECT_EQ(log, (Log{"set"}));
    EXPECT_FALSE(self.IsActive());
}

TEST_F(TweenLifetime, CompletingItselfFromItsUpdateCompletesOnce) {
    Tween self = Recorded("a", 0.0f, 1.0f, 1.0f);
    self.OnUpdate([&] {
        log.push_back("a.update");
        // Completing runs the setter and this same callback again, nested in the first call. The
        // inner kill finds the tween already ending and does nothing, so the log holds two updates
        // but one completion.
        self.Kill(true);
    });
    Frame();
    EXPECT_EQ(log, (Log{"a=25", "a.update", "a=100", "a.update", "a.complete"}));
    EXPECT_FALSE(self.IsActive());
}

TEST_F(TweenLifetime, CallbackKillsTweensBeforeAndAfterItInTheSameUpdate) {
    Tween first = Recorded("a", 0.0f, 1.0f, 1.0f);
    // The call is started with an empty callback to take its place between the two tweens. The
    // real callback follows once both handles exist.
    Tween killer = tweens.DelayedCall(0.0f, [] {});
    Tween last = Recorded("c", 0.0f, 1.0f, 1.0f);
    killer.OnComplete([&] {
        first.Kill();
        last.Kill(true);
    });
    Frame();
    // The first tween had already moved when it was killed, hence "a=25". The last had not been
    // reached, so it jumps straight to 100 without a "c=25" entry.
    EXPECT_EQ(log, (Log{"a=25", "a.update", "c=100", "c.update", "c.complete"}));
    log.clear();
    Frame();
    EXPECT_TRUE(log.empty());
    EXPECT_EQ(tweens.ActiveCount(), 0);
}

TEST_F(TweenLifetime, UpdateFromInsideACallbackIsRefused) {
    bool refused = false;
    tweens.DelayedCall(0.0f, [&] {
        try {
            tweens.Update(0.1f, 0.1f);
        } catch (const std::logic_error&) {
            refused = true;
        }
    });
    Frame();
    EXPECT_TRUE(refused);
}

TEST_F(TweenLifetime, AThrowingCallbackIsLoggedAndTheOtherTweensGoOnInOrder) {
    Recorded("a", 0.0f, 1.0f, 1.0f);
    tweens.DelayedCall(0.0f, [] { throw std::runtime_error("callback failed"); });
    Recorded("c", 0.0f, 1.0f, 1.0f);
    engine::CapturingSink errors;
    engine::Log::AddSink(&errors);
    Frame();
    // The sink is a local registered by address, so it has to be removed before the test returns.
    engine::Log::RemoveSink(&errors);
    EXPECT_EQ(log, (Log{"a=25", "a.update", "c=25", "c.update"}));
    EXPECT_EQ(errors.Count("Tween callback threw: callback failed"), 1);
    log.clear();
    Frame();
    EXPECT_EQ(log, (Log{"a=50", "a.update", "c=50", "c.update"}));
    // The call that threw is over and is not tried again, which leaves "a" and "c".
    EXPECT_EQ(tweens.ActiveCount(), 2);
}

TEST_F(TweenLifetime, PoolGrowsOnlyPastItsLiveCount) {
    std::vector<Tween> live;
    for (int i = 0; i < 300; ++i) live.push_back(tweens.DelayedCall(1.0f, [] {}));
    const int slots = tweens.SlotCount();
    EXPECT_GE(slots, 300);
    for (int round = 0; round < 5; ++round) {
        // Each round ends all 300 calls, runs a frame and starts 300 more. Slots that were not
        // given back would push the count above the first figure.
        tweens.KillAll();
        Frame();
        for (int i = 0; i < 300; ++i) tweens.DelayedCall(1.0f, [] {});
    }
    EXPECT_EQ(tweens.SlotCount(), slots);
    EXPECT_EQ(tweens.ActiveCount(), 300);
    for (const Tween& tween : live) EXPECT_FALSE(tween.IsActive());
}

}  // namespace
}  // namespace engine
