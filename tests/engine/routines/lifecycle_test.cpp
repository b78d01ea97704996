// How routines end: stopped by handle or by owner key, refused at the start, exceptions, service
// destroyed.

#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>
#include <vector>

#include "engine/core/log.h"
#include "frame_driver.h"

namespace engine::testing {
namespace {

// The owners' addresses serve as the keys that StopAll takes, as TestOwner::Owner passes `this`
// for the key. The sink is registered by address and so has to be removed in TearDown, before the
// fixture's members are destroyed.
class RoutineLifecycle : public ::testing::Test {
protected:
    void SetUp() override { Log::AddSink(&log); }
    void TearDown() override { Log::RemoveSink(&log); }

    CapturingSink log;
    TestOwner owner;
    TestOwner other;
    // Routines still suspended when the test ends write to these while the driver tears down.
    int steps = 0;
    int otherSteps = 0;
    int destroyed = 0;
    // Declared last and therefore destroyed first, while the counters and owners that suspended
    // routines refer to still exist.
    FrameDriver frames;
};

// Counts its steps; each step waits for the next frame.
Routine CountFrames(int& steps, int& destroyed) {
    // The probe is made when the body first runs, so `destroyed` counts frames that took at least
    // one step.
    DestructionProbe probe{&destroyed};
    for (;;) {
        ++steps;
        co_await NextFrame();
    }
}

TEST_F(RoutineLifecycle, StopEndsTheRoutineAtOnceAndTheNextPassDestroysItsFrame) {
    const RoutineHandle handle = frames.routines.Start(owner.Owner(), CountFrames(steps, destroyed));
    frames.RunFrames(2);
    // Start has already run step 1, and the two frames ran steps 2 and 3. Stop leaves the frame in
    // memory, so `destroyed` is still 0 until the next pass, and `steps` stays at 3 however many
    // frames follow.
    frames.routines.Stop(handle);
    EXPECT_FALSE(frames.routines.IsRunning(handle));
    EXPECT_EQ(destroyed, 0);
    frames.RunFrame();
    EXPECT_EQ(destroyed, 1);
    frames.RunFrames(2);
    EXPECT_EQ(steps, 3);
}

Routine NeverEnds() {
    for (;;) co_await NextFrame();
}

enum class Waiting {
    ForNextFrame,
    ForEndOfFrame,
    ForSeconds,
    ForRealtime,
    ForCondition,
    ForHandle,
    InSubRoutine
};

// Suspends once in the chosen kind of wait and sets `resumed` if it ever gets past it. `forever`
// must belong to a routine that is still running, or the handle wait would have nothing to wait
// for.
Routine WaitOnce(Waiting wait, RoutineHandle forever, int& destroyed, bool& resumed) {
    DestructionProbe probe{&destroyed};
    switch (wait) {
        case Waiting::ForNextFrame:
            co_await NextFrame();
            break;
        case Waiting::ForEndOfFrame:
            co_await EndOfFrame();
            break;
        case Waiting::ForSeconds:
            // Far longer than the few quarter-second frames of these tests, so the wait cannot run
            // out by itself.
            co_await WaitSeconds(100.0f);
            break;
        case Waiting::ForRealtime:
            co_await WaitSecondsRealtime(100.0f);
            break;
        case Waiting::ForCondition:
            // The condition already holds, so the first test of it would let the routine go on.
            // Staying suspended shows that it is not tested before a frame runs.
            co_await WaitUntil([] { return true; });
            break;
        case Waiting::ForHandle:
            co_await forever;
            break;
        case Waiting::InSubRoutine:
            co_await NeverEnds();
            break;
    }
    resumed = true;
}

TEST_F(RoutineLifecycle, StoppedInAnyWaitItNeverResumesAndOneFrameDestroysItsFrame) {
    // Belongs to the other owner and stays suspended through every case, as the target of the
    // handle wait.
    const RoutineHandle forever = frames.routines.Start(other.Owner(), NeverEnds());
    for (const Waiting wait :
         {Waiting::ForNextFrame, Waiting::ForEndOfFrame, Waiting::ForSeconds, Waiting::ForRealtime,
          Waiting::ForCondition, Waiting::ForHandle, Waiting::InSubRoutine}) {
        SCOPED_TRACE(static_cast<int>(wait));
        destroyed = 0;
        bool resumed = false;
        const RoutineHandle handle =
            frames.routines.Start(owner.Owner(), WaitOnce(wait, forever, destroyed, resumed));
        frames.routines.Stop(handle);
        EXPECT_FALSE(frames.routines.IsRunning(handle));
        // One frame has to be enough for each kind of wait: the frame of a stopped 100 s wait is
        // destroyed now, not when its time comes.
        frames.RunFrame();
        EXPECT_FALSE(resumed);
        EXPECT_EQ(destroyed, 1);
    }
}

TEST_F(RoutineLifecycle, StoppingAnEndedRoutineLeavesTheRoutineThatReusedItsSlotAlone) {
    const RoutineHandle ended = frames.routines.Start(owner.Owner(), CountFrames(steps, destroyed));
    frames.routines.Stop(ended);
    frames.RunFrame();  // destroys its frame and frees its slot
    const RoutineHandle newer = frames.routines.Start(owner.Owner(), CountFrames(steps, destroyed));
    // The old handle names the same slot as `newer` but an earlier use of it, so stopping it must
    // do nothing. The same goes for a default handle, which names no routine. `destroyed` stays at
    // 1, from the first routine alone.
    frames.routines.Stop(ended);
    frames.routines.Stop(RoutineHandle());
    EXPECT_TRUE(frames.routines.IsRunning(newer));
    EXPECT_FALSE(frames.routines.IsRunning(ended));
    EXPECT_EQ(destroyed, 1);
}

TEST_F(RoutineLifecycle, StoppingItselfFinishesTheStepAndNeverResumes) {
    std::vector<int> stepsTaken;
    RoutineHandle self;
    bool runningAfterStop = true;
    // The coroutine frame of a capturing lambda refers to the closure and does not copy it, so the
    // closure is kept in a named local that outlives the routine's steps. A temporary closure
    // would leave the captures dangling after the first suspension.
    auto routine = [&]() -> Routine {
        DestructionProbe probe{&destroyed};
        // Start runs the first step before it returns, when `self` is still unassigned. Waiting
        // one frame makes the handle valid by the time it is read.
        co_await NextFrame();
        frames.routines.Stop(self);
        runningAfterStop = frames.routines.IsRunning(self);
        stepsTaken.push_back(1);
        co_await NextFrame();
        stepsTaken.push_back(2);
    };
    self = frames.routines.Start(owner.Owner(), routine());
    frames.RunFrames(3);
    EXPECT_FALSE(runningAfterStop);
    EXPECT_EQ(stepsTaken, std::vector<int>{1});
    EXPECT_EQ(destroyed, 1);
}

TEST_F(RoutineLifecycle, RoutineStoppedLaterInTheSamePassIsNotResumed) {
    RoutineHandle later;
    auto stopper = [&]() -> Routine {
        co_await NextFrame();
        frames.routines.Stop(later);
    };
    // Start order is resume order within a pass, so the stopper has to be started first. Both
    // routines are due in frame 1; `later` has taken its one step inside Start and must be skipped
    // although its wait is over.
    frames.routines.Start(owner.Owner(), stopper());
    later = frames.routines.Start(owner.Owner(), CountFrames(steps, destroyed));
    frames.RunFrames(2);
    EXPECT_EQ(steps, 1);
    EXPECT_EQ(destroyed, 1);
}

TEST_F(RoutineLifecycle, RoutineStoppedByOneItStartedEndsAfterItsStep) {
    std::vector<const char*> events;
    RoutineHandle parent;
    auto stopsParent = [&]() -> Routine {
        frames.routines.Stop(parent);
        events.push_back("child stopped parent");
        co_return;
    };
    auto starter = [&]() -> Routine {
        co_await NextFrame();
        // The new routine runs its first step inside this call, so its event comes before "parent
        // goes on". Stop does not unwind the step in progress: the parent runs on to its next wait
        // and is dropped there.
        frames.routines.Start(owner.Owner(), stopsParent());
        events.push_back("parent goes on");
        co_await NextFrame();
        events.push_back("parent resumed");
    };
    parent = frames.routines.Start(owner.Owner(), starter());
    frames.RunFrames(3);
    EXPECT_EQ(events, (std::vector<const char*>{"child stopped parent", "parent goes on"}));
    EXPECT_FALSE(frames.routines.IsRunning(parent));
}

TEST_F(RoutineLifecycle, StopAllStopsEveryRoutineOfThatKeyOnly) {
    const RoutineHandle first = frames.routines.Start(owner.Owner(), CountFrames(steps, destroyed));
    const RoutineHandle second = frames.routines.Start(owner.Owner(), CountFrames(steps, destroyed));
    const RoutineHandle others = frames.routines.Start(other.Owner(), CountFrames(otherSteps, destroyed));
    frames.RunFrame();
    frames.routines.StopAll(&owner);
    frames.RunFrame();
    EXPECT_FALSE(frames.routines.IsRunning(first));
    EXPECT_FALSE(frames.routines.IsRunning(second));
    EXPECT_TRUE(frames.routines.IsRunning(others));
    EXPECT_EQ(destroyed, 2);
    // Two routines took one step in Start and one in frame 1, which makes 4. The other owner's
    // routine also ran in frame 2, which makes 3.
    EXPECT_EQ(steps, 4);
    EXPECT_EQ(otherSteps, 3);
}

TEST_F(RoutineLifecycle, StopAllFromInsideOneOfTheKeysRoutines) {
    // Started before the routine that calls StopAll, so in frame 1 it is resumed first and reaches
    // step 2.
    const RoutineHandle sibling = frames.routines.Start(owner.Owner(), CountFrames(steps, destroyed));
    bool goesOn = false;
    auto deactivates = [&]() -> Routine {
        co_await NextFrame();
        frames.routines.StopAll(&owner);
        // The caller is among the stopped routines but still finishes its step. Had it been
        // resumed in a later frame, `goesOn` would be false again.
        goesOn = true;
        co_await NextFrame();
        goesOn = false;
    };
    const RoutineHandle self = frames.routines.Start(owner.Owner(), deactivates());
    frames.RunFrames(3);
    EXPECT_TRUE(goesOn);
    EXPECT_FALSE(frames.routines.IsRunning(self));
    EXPECT_FALSE(frames.routines.IsRunning(sibling));
    EXPECT_EQ(steps, 2);  // its step in frame 1 came first
}

TEST_F(RoutineLifecycle, StopAllResumesWaitersOnlyOnceAllRoutinesOfTheKeyEnded) {
    bool waiterResumed = false;
    const RoutineHandle target = frames.routines.Start(owner.Owner(), CountFrames(steps, destroyed));
    auto waiter = [&]() -> Routine {
        co_await target;
        waiterResumed = true;
    };
    const RoutineHandle sameKey = frames.routines.Start(owner.Owner(), waiter());
    bool outsideResumed = false;
    auto outside = [&]() -> Routine {
        co_await target;
        outsideResumed = true;
    };
    frames.routines.Start(other.Owner(), outside());
    // The target ends before the waiter of the same key. Resuming waiters as each routine ends
    // would run that waiter although its own key is being stopped, so waiters have to be held back
    // until the whole key is done. The outside waiter then resumes within this call, with no frame
    // run.
    frames.routines.StopAll(&owner);
    EXPECT_FALSE(waiterResumed);
    EXPECT_FALSE(frames.routines.IsRunning(sameKey));
    EXPECT_TRUE(outsideResumed);
}

// What an owner does before it dies: nothing of its routines may run or be tested afterwards.
TEST_F(RoutineLifecycle, StopAllOfAKeyEndsItsRoutinesInEveryWaitUntestedWithinOneFrame) {
    const RoutineHandle forever = frames.routines.Start(other.Owner(), NeverEnds());
    bool resumed = false;
    // ForCondition is left out because the routine below waits on a condition that counts its own
    // tests.
    for (const Waiting wait : {Waiting::ForNextFrame, Waiting::ForEndOfFrame, Waiting::ForSeconds,
                               Waiting::ForRealtime, Waiting::ForHandle, Waiting::InSubRoutine}) {
        frames.routines.Start(owner.Owner(), WaitOnce(wait, forever, destroyed, resumed));
    }
    int tests = 0;
    auto condition = [&]() -> Routine {
        DestructionProbe probe{&destroyed};
        co_await WaitUntil([&] { return ++tests > 0; });
        resumed = true;
    };
    frames.routines.Start(owner.Owner(), condition());
    frames.routines.StopAll(&owner);
    frames.RunFrame();
    // Six routines from the loop and the one with the condition. NeverEnds, nested in the last of
    // the six, has no probe and is not counted.
    EXPECT_EQ(destroyed, 7);
    EXPECT_EQ(tests, 0);
    EXPECT_FALSE(resumed);
}

TEST_F(RoutineLifecycle, StartingOnADeadOwnerRunsNothing) {
    owner.Die();
    const RoutineHandle handle = frames.routines.Start(owner.Owner(), CountFrames(steps, destroyed));
    EXPECT_FALSE(frames.routines.IsRunning(handle));
    EXPECT_EQ(steps, 0);
    EXPECT_EQ(destroyed, 0);  // the first step never ran, so the probe was never made
}

struct FailureCase {
    const char* name;
    // Kept in the vector for the whole test, because the frame of a capturing lambda goes on
    // referring to the closure stored here.
    std::function<Routine()> make;
    const char* logged;
};

TEST_F(RoutineLifecycle, ExceptionIsLoggedAndEndsOnlyThatRoutine) {
    const std::vector<FailureCase> cases = {
        {"first step",
         []() -> Routine {
             throw std::runtime_error("boom at once");
             // Unreachable, but it makes the lambda a coroutine. Without it the exception would
             // leave make() itself, before any routine had been started.
             co_return;
         },
         "Routine step of the test owner threw: boom at once"},
        {"later step",
         []() -> Routine {
             co_await NextFrame();
             throw std::runtime_error("boom later");
         },
         "Routine step of the test owner threw: boom later"},
        {"condition",
         []() -> Routine { co_await WaitUntil([]() -> bool { throw std::runtime_error("bad condition"); }); },
         "WaitUntil condition of the test owner threw: bad condition"},
        {"not a std::exception",
         []() -> Routine {
             co_await EndOfFrame();
             throw 42;
         },
         "Routine step of the test owner threw: an exception that is no std::exception"},
        {"NaN seconds", []() -> Routine { co_await WaitSeconds(std::nanf("")); },
         "Routine step of the test owner threw: routines: a wait was given NaN seconds"},
        {"phase run from inside a phase",
         [this]() -> Routine {
             co_await NextFrame();
             // Resuming routines is not re-entrant: a nested call throws into the step that made
             // it, and this routine ends like any other that fails.
             frames.routines.ResumeFramePhase();
         },
         "Routine step of the test owner threw: routines: ResumeFramePhase was called from inside a "
         "routine phase"},
    };
    for (const FailureCase& c : cases) {
        SCOPED_TRACE(c.name);
        log.Clear();
        // Runs beside the failing routine to show that the error stops nothing else. It is stopped
        // at the end of the case so that routines do not pile up from case to case.
        const RoutineHandle bystander = frames.routines.Start(other.Owner(), CountFrames(steps, destroyed));
        const RoutineHandle failing = frames.routines.Start(owner.Owner(), c.make());
        // Frame 1 reaches the failures that come after a wait; frame 2 shows that an ended routine
        // logs no second error.
        frames.RunFrames(2);
        EXPECT_FALSE(frames.routines.IsRunning(failing));
        EXPECT_EQ(log.Count(LogLevel::Error), 1);
        EXPECT_EQ(log.Count(c.logged), 1);
        EXPECT_TRUE(frames.routines.IsRunning(bystander));
        frames.routines.Stop(bystander);
    }
}

TEST_F(RoutineLifecycle, AwaitingItsOwnHandleIsAnError) {
    RoutineHandle self;
    auto routine = [&]() -> Routine {
        co_await NextFrame();
        // The routine could end only by going on past this wait, and the wait could finish only
        // once the routine ended, so it is reported and ended instead of hanging.
        co_await self;
    };
    self = frames.routines.Start(owner.Owner(), routine());
    frames.RunFrame();
    EXPECT_FALSE(frames.routines.IsRunning(self));
    EXPECT_TRUE(log.Contains("a routine awaited its own handle and would never resume"));
}

TEST_F(RoutineLifecycle, DestroyingTheServiceDestroysEverySuspendedFrame) {
    auto child = [&]() -> Routine {
        DestructionProbe probe{&destroyed};
        co_await WaitSeconds(10.0f);
    };
    auto parent = [&]() -> Routine {
        DestructionProbe probe{&destroyed};
        co_await child();
    };
    auto condition = [&]() -> Routine {
        DestructionProbe probe{&destroyed};
        co_await WaitUntil([] { return false; });
    };
    {
        FrameDriver local;
        local.routines.Start(owner.Owner(), parent());
        local.routines.Start(owner.Owner(), condition());
        local.routines.Start(owner.Owner(), CountFrames(steps, destroyed));
        local.RunFrame();
        // This routine is not handed to Start, so its body and its probe never come into being;
        // its frame is freed with the Routine object.
        Routine neverStarted = parent();
    }
    // One probe each for the parent, its nested child, the condition waiter and the counting
    // routine.
    EXPECT_EQ(destroyed, 4);
}

// Stops a routine from a frame destructor, as RAII in a routine may.
struct StopOnDestruction {
    // The destructor uses this reference, so the service must still accept Stop while it is itself
    // being torn down.
    Routines& routines;
    RoutineHandle handle;
    ~StopOnDestruction() { routines.Stop(handle); }
};

Routine StopsWhenDestroyed(Routines& routines, RoutineHandle handle) {
    StopOnDestruction stopper{routines, handle};
    co_await NextFrame();
}

TEST_F(RoutineLifecycle, FrameDestructorsMayStopRoutinesWhileTheServiceIsDestroyed) {
    int resumed = 0;
    auto waiter = [&](RoutineHandle target) -> Routine {
        co_await target;
        ++resumed;
    };
    {
        FrameDriver local;
        // Teardown goes by slot; arrange waiter < stopper < target, so that the stopper ends a
        // routine whose waiter's frame is already gone.
        const RoutineHandle first = local.routines.Start(owner.Owner(), NeverEnds());
        const RoutineHandle second = local.routines.Start(owner.Owner(), NeverEnds());
        const RoutineHandle target = local.routines.Start(owner.Owner(), NeverEnds());
        // Ending these two frees two slots below the target's, which the next two starts reuse.
        local.routines.Stop(first);
        local.routines.Stop(second);
        local.RunFrame();
        // The stopper is started before the waiter on purpose: swapping the two starts would swap
        // the slots they take and lose the order described above.
        local.routines.Start(owner.Owner(), StopsWhenDestroyed(local.routines, target));
        local.routines.Start(owner.Owner(), waiter(target));
    }
    // The stopper's destructor ends the target during teardown, yet the waiter must not be
    // resumed, as its frame no longer exists.
    EXPECT_EQ(resumed, 0);
}

Routine WaitsThenMarks(bool& resumed) {
    co_await NextFrame();
    resumed = true;
}

// Stops the given routine, usually the one awaiting this, and then returns without suspending.
// With `fromLocal` the stop happens in a destructor, after co_return has taken effect but before
// the final suspension, so it falls in the middle of handing control back.
Routine StopsAndReturns(Routines& routines, RoutineHandle routine, bool fromLocal) {
    if (fromLocal) {
        StopOnDestruction stopper{routines, routine};
        co_return;
    }
    routines.Stop(routine);
}

// Suspends after the stop, so the pending wait belongs to the sub-routine and not to the routine
// that was stopped.
Routine StopsThenWaits(Routines& routines, RoutineHandle routine, bool& resumed) {
    routines.Stop(routine);
    co_await NextFrame();
    resumed = true;
}

// Where, in a step a pass runs, the routine is stopped.
enum class StopAt {
    BeforeStartingASubRoutine,
    InASubRoutineThatReturns,
    InADestructorAsASubRoutineReturns,
    InASubRoutineThatWaits
};

// Starting or leaving a sub-routine moves where the next resume goes on; once stopped, nothing may.
TEST_F(RoutineLifecycle, StoppedAroundASubRoutineItNeverRunsAgain) {
    bool resumed = false;
    RoutineHandle self;
    auto routine = [&](StopAt at) -> Routine {
        DestructionProbe probe{&destroyed};
        // Gives Start time to return and fill in `self`, and makes the stop happen in a step run
        // by a pass.
        co_await NextFrame();
        switch (at) {
            case StopAt::BeforeStartingASubRoutine:
                frames.routines.Stop(self);
                co_await WaitsThenMarks(resumed);
                break;
            case StopAt::InASubRoutineThatReturns:
                co_await StopsAndReturns(frames.routines, self, false);
                break;
            case StopAt::InADestructorAsASubRoutineReturns:
                co_await StopsAndReturns(frames.routines, self, true);
                break;
            case StopAt::InASubRoutineThatWaits:
                co_await StopsThenWaits(frames.routines, self, resumed);
                break;
        }
        // Control may come back here from a sub-routine that returned, but nothing after this wait
        // may run.
        co_await NextFrame();
        resumed = true;
    };
    for (const StopAt at : {StopAt::BeforeStartingASubRoutine, StopAt::InASubRoutineThatReturns,
                            StopAt::InADestructorAsASubRoutineReturns, StopAt::InASubRoutineThatWaits}) {
        SCOPED_TRACE(static_cast<int>(at));
        resumed = false;
        destroyed = 0;
        self = frames.routines.Start(owner.Owner(), routine(at));
        frames.RunFrame();  // stops it
        EXPECT_FALSE(frames.routines.IsRunning(self));
        frames.RunFrame();
        EXPECT_FALSE(resumed);
        // The sub-routines carry no probe, so this counts the outer frame: destroyed once, neither
        // leaked nor destroyed twice.
        EXPECT_EQ(destroyed, 1);
    }
}

}  // namespace
}  // namespace engine::testing
