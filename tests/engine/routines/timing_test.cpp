// When each wait resumes, over simulated frames.

#include <gtest/gtest.h>

#include <optional>
#include <vector>

#include "frame_driver.h"

namespace engine::testing {
namespace {

// Google Test builds a new fixture for each test, so every test here begins in frame 0, before any
// phase, and steps the frames itself.
class RoutineTiming : public ::testing::Test {
protected:
    TestOwner owner;
    FrameDriver frames;
};

// Pushes the moment before it waits, so the first entry is the moment of the Start call and each
// resume adds exactly one more. The loop has no exit: the routine stays running until something
// ends it from outside.
Routine RecordEachFrame(FrameDriver& frames, std::vector<Moment>& moments) {
    for (;;) {
        moments.push_back(frames.Now());
        co_await NextFrame();
    }
}

TEST_F(RoutineTiming, FirstStepRunsInsideStartThenOncePerFrame) {
    std::vector<Moment> moments;
    const RoutineHandle handle = frames.routines.Start(owner.Owner(), RecordEachFrame(frames, moments));
    // No frame has begun yet, so the entry made inside Start carries frame 0 and Phase::None. A
    // start put off to the first frame would leave the list empty here.
    EXPECT_EQ(moments, (std::vector<Moment>{{0, Phase::None}}));
    EXPECT_TRUE(frames.routines.IsRunning(handle));

    frames.RunFrames(3);
    EXPECT_EQ(moments, (std::vector<Moment>{
                           {0, Phase::None}, {1, Phase::Routine}, {2, Phase::Routine}, {3, Phase::Routine}}));
}

// Where, in frame 1 (time 0), the measured routine is started.
enum class StartIn { CallIns, RoutinePhase, EndOfFramePhase };
// The using enum lines further down bring both enums' names into the namespace. They must
// therefore differ from each other and from the functions NextFrame and EndOfFrame, which later
// routines call without a qualifier.
enum class Wait { ForNextFrame, ForEndOfFrame, ForSeconds, ForRealtime, ForCondition };

// One row of the table. Rows use designated initializers, which must keep the order of these
// fields; a field left out keeps its default. An empty resumed is an expectation too: the wait
// must not have ended within the run.
struct TimingCase {
    const char* name;
    StartIn start;
    Wait wait;
    float seconds = 0.0f;    // ForSeconds, ForRealtime
    float timeScale = 1.0f;  // for the whole run
    int trueFrom = 0;        // ForCondition: the predicate holds from this frame on
    std::optional<Moment> resumed;
};

class RoutineWaitTiming : public ::testing::TestWithParam<TimingCase> {
protected:
    // The latest resume in the table is in frame 5, so 12 frames leave room to spare. For a row
    // that expects no resume, this is how long the wait is watched.
    static constexpr int kFrames = 12;
    TestOwner owner;
    FrameDriver frames;
};

// Takes the case by value because the coroutine can outlive its caller's copy: StartFromPhase ends
// right after starting this routine, and its own parameters go with it. The moment is written
// through a reference to a local of the test, which lasts for the whole run.
Routine Measured(FrameDriver& frames, TimingCase c, std::optional<Moment>& resumed) {
    switch (c.wait) {
        case Wait::ForNextFrame:
            // Means the frame after the one in which the wait is taken, not the next routine
            // phase. Taken during the call-ins of frame 1 it resumes in frame 2, although the
            // routine phase of frame 1 is still to come.
            co_await NextFrame();
            break;
        case Wait::ForEndOfFrame:
            // Taken before the end-of-frame pass of frame 1, the wait ends in that same pass.
            // Taken during the pass it ends in frame 2, so a pass must not resume waits that were
            // added while it runs.
            co_await EndOfFrame();
            break;
        case Wait::ForSeconds:
            // Ends in the first later frame whose scaled time has reached the due time. From time
            // 0, 0.5 s is due in frame 3 (2 * 0.25); 0.3 s is not yet due in frame 2 (0.25) and
            // also ends in frame 3. At half scale a frame adds 0.125 s, so 0.5 s takes until frame
            // 5. Zero and negative waits still cost one frame and end in frame 2, even at scale
            // zero.
            co_await WaitSeconds(c.seconds);
            break;
        case Wait::ForRealtime:
            // Follows unscaled time, so 0.5 s ends in frame 3 at any scale in the table. The
            // double-scale row tells the clocks apart: scaled time would reach 0.5 s in frame 2
            // already.
            co_await WaitSecondsRealtime(c.seconds);
            break;
        case Wait::ForCondition:
            // The predicate copies the case and reads the frame number at each test. With trueFrom
            // 0 it holds from the start, yet the wait ends only in frame 2; with trueFrom 4 it
            // ends in frame 4 itself, not one frame later.
            co_await WaitUntil([&frames, c] { return frames.Now().frame >= c.trueFrom; });
            break;
    }
    // Reached only once the wait is over, so the value stays empty for a wait that never ends.
    resumed = frames.Now();
}

// Reaches the wanted phase by waiting for it. It is started before frame 1, so either wait ends in
// frame 1, and the nested Start call then runs the first step of Measured inside that phase.
Routine StartFromPhase(FrameDriver& frames, RoutineOwner owner, TimingCase c,
                       std::optional<Moment>& resumed) {
    if (c.start == StartIn::RoutinePhase) {
        co_await NextFrame();
    } else {
        // Stands for EndOfFramePhase alone, since the test does not use this routine for CallIns.
        co_await EndOfFrame();
    }
    frames.routines.Start(owner, Measured(frames, c, resumed));
}

TEST_P(RoutineWaitTiming, ResumesAtTheDocumentedMoment) {
    const TimingCase& c = GetParam();
    frames.timeScale = c.timeScale;
    std::optional<Moment> resumed;
    // Must come before BeginFrame: started in frame 1, the helper's own NextFrame would end in
    // frame 2 and the measured wait would begin one frame late.
    if (c.start != StartIn::CallIns) {
        frames.routines.Start(owner.Owner(), StartFromPhase(frames, owner.Owner(), c, resumed));
    }
    // Frame 1 is driven phase by phase, because a CallIns case has to start between BeginFrame and
    // the routine phase. RunFrames gives no place to step in there.
    frames.BeginFrame();
    if (c.start == StartIn::CallIns) frames.routines.Start(owner.Owner(), Measured(frames, c, resumed));
    frames.RoutinePhase();
    frames.EndOfFramePhase();
    // Frame 1 is already done, so 11 more make 12.
    frames.RunFrames(kFrames - 1);

    EXPECT_EQ(resumed, c.resumed);
}

// This and AtEndOf are constexpr shorthands for the expected moments, used by the table and by the
// tests below it.
constexpr Moment InRoutinePhase(int frame) {
    return {frame, Phase::Routine};
}
constexpr Moment AtEndOf(int frame) {
    return {frame, Phase::EndOfFrame};
}

using enum StartIn;
using enum Wait;

// Frames are 0.25 s apart: frame n starts at unscaled time (n - 1) * 0.25.
INSTANTIATE_TEST_SUITE_P(Table, RoutineWaitTiming,
                         ::testing::Values(TimingCase{.name = "NextFrameFromCallIns",
                                                      .start = CallIns,
                                                      .wait = ForNextFrame,
                                                      .resumed = InRoutinePhase(2)},
                                           TimingCase{.name = "NextFrameFromRoutinePhase",
                                                      .start = RoutinePhase,
                                                      .wait = ForNextFrame,
                                                      .resumed = InRoutinePhase(2)},
                                           TimingCase{.name = "NextFrameFromEndOfFrame",
                                                      .start = EndOfFramePhase,
                                                      .wait = ForNextFrame,
                                                      .resumed = InRoutinePhase(2)},
                                           TimingCase{.name = "EndOfFrameFromCallIns",
                                                      .start = CallIns,
                                                      .wait = ForEndOfFrame,
                                                      .resumed = AtEndOf(1)},
                                           TimingCase{.name = "EndOfFrameFromRoutinePhase",
                                                      .start = RoutinePhase,
                                                      .wait = ForEndOfFrame,
                                                      .resumed = AtEndOf(1)},
                                           TimingCase{.name = "EndOfFrameFromEndOfFrame",
                                                      .start = EndOfFramePhase,
                                                      .wait = ForEndOfFrame,
                                                      .resumed = AtEndOf(2)},
                                           TimingCase{.name = "HalfSecond",
                                                      .start = CallIns,
                                                      .wait = ForSeconds,
                                                      .seconds = 0.5f,
                                                      .resumed = InRoutinePhase(3)},
                                           TimingCase{.name = "HalfSecondFromEndOfFrame",
                                                      .start = EndOfFramePhase,
                                                      .wait = ForSeconds,
                                                      .seconds = 0.5f,
                                                      .resumed = InRoutinePhase(3)},
                                           TimingCase{.name = "BetweenFrameTimes",
                                                      .start = CallIns,
                                                      .wait = ForSeconds,
                                                      .seconds = 0.3f,
                                                      .resumed = InRoutinePhase(3)},
                                           TimingCase{.name = "HalfSecondAtHalfScale",
                                                      .start = CallIns,
                                                      .wait = ForSeconds,
                                                      .seconds = 0.5f,
                                                      .timeScale = 0.5f,
                                                      .resumed = InRoutinePhase(5)},
                                           TimingCase{.name = "HalfSecondAtScaleZero",
                                                      .start = CallIns,
                                                      .wait = ForSeconds,
                                                      .seconds = 0.5f,
                                                      .timeScale = 0.0f,
                                                      .resumed = std::nullopt},
                                           TimingCase{.name = "ZeroSeconds",
                                                      .start = CallIns,
                                                      .wait = ForSeconds,
                                                      .seconds = 0.0f,
                                                      .resumed = InRoutinePhase(2)},
                                           TimingCase{.name = "ZeroSecondsAtScaleZero",
                                                      .start = CallIns,
                                                      .wait = ForSeconds,
                                                      .seconds = 0.0f,
                                                      .timeScale = 0.0f,
                                                      .resumed = InRoutinePhase(2)},
                                           TimingCase{.name = "NegativeSeconds",
                                                      .start = CallIns,
                                                      .wait = ForSeconds,
                                                      .seconds = -1.0f,
                                                      .resumed = InRoutinePhase(2)},
                                           TimingCase{.name = "RealtimeAtScaleZero",
                                                      .start = CallIns,
                                                      .wait = ForRealtime,
                                                      .seconds = 0.5f,
                                                      .timeScale = 0.0f,
                                                      .resumed = InRoutinePhase(3)},
                                           TimingCase{.name = "RealtimeAtDoubleScale",
                                                      .start = CallIns,
                                                      .wait = ForRealtime,
                                                      .seconds = 0.5f,
                                                      .timeScale = 2.0f,
                                                      .resumed = InRoutinePhase(3)},
                                           TimingCase{.name = "UntilAlreadyTrue",
                                                      .start = CallIns,
                                                      .wait = ForCondition,
                                                      .trueFrom = 0,
                                                      .resumed = InRoutinePhase(2)},
                                           TimingCase{.name = "UntilTrueLater",
                                                      .start = CallIns,
                                                      .wait = ForCondition,
                                                      .trueFrom = 4,
                                                      .resumed = InRoutinePhase(4)},
                                           TimingCase{.name = "UntilTrueLaterFromEndOfFrame",
                                                      .start = EndOfFramePhase,
                                                      .wait = ForCondition,
                                                      .trueFrom = 4,
                                                      .resumed = InRoutinePhase(4)}),
                         [](const ::testing::TestParamInfo<TimingCase>& info) {
                             // Google Test appends this to the test's name, so each row's name
                             // must be unique and made of letters, digits and underscores only.
                             return std::string(info.param.name);
                         });

TEST_F(RoutineTiming, ScaledWaitCountsOnlyTimeThatPassedWhileScaled) {
    std::optional<Moment> resumed;
    // The coroutine reaches its captures through the closure object, not through copies of its
    // own. The closure therefore has to be a named local that lives as long as the routine may
    // run; calling a temporary lambda would leave the captures dangling after the first wait. The
    // same holds for the other lambda routines below.
    auto wait = [&]() -> Routine {
        co_await WaitSeconds(0.5f);
        resumed = frames.Now();
    };
    // Only begins frame 1, so that the wait is taken at a known scaled time of 0; the four frames
    // run next are then frames 2 to 5.
    frames.BeginFrame();
    frames.routines.Start(owner.Owner(), wait());
    frames.timeScale = 0.0f;
    frames.RunFrames(4);  // frames 2-5 add no scaled time
    frames.timeScale = 1.0f;
    frames.RunFrames(2);
    EXPECT_EQ(resumed, InRoutinePhase(7));
}

TEST_F(RoutineTiming, ConditionIsTestedOncePerFrameAndNotWhenTheWaitIsTaken) {
    int tests = 0;
    bool open = false;
    auto wait = [&]() -> Routine {
        co_await WaitUntil([&] {
            ++tests;
            return open;
        });
    };
    frames.routines.Start(owner.Owner(), wait());
    // Taking the wait does not call the predicate; its first test comes in frame 1.
    EXPECT_EQ(tests, 0);
    frames.RunFrames(3);
    EXPECT_EQ(tests, 3);
    open = true;
    frames.RunFrames(3);
    // Frame 4 makes the fourth test, finds the condition true and ends the wait. Frames 5 and 6
    // add nothing, as a finished wait is not tested again.
    EXPECT_EQ(tests, 4);
}

// Records one moment at the start and one after each wait. With fail set it throws after the
// second, so the end-of-frame moment is missing from the list.
Routine Child(FrameDriver& frames, std::vector<Moment>& moments, bool fail) {
    moments.push_back(frames.Now());
    co_await NextFrame();
    moments.push_back(frames.Now());
    if (fail) throw std::runtime_error("child failed");
    co_await EndOfFrame();
    moments.push_back(frames.Now());
}

TEST_F(RoutineTiming, NestedRoutineRunsAtOnceAndItsParentResumesWhenItReturns) {
    std::vector<Moment> moments;
    auto parent = [&]() -> Routine {
        co_await Child(frames, moments, false);
        moments.push_back(frames.Now());
        co_await NextFrame();
        moments.push_back(frames.Now());
    };
    const RoutineHandle handle = frames.routines.Start(owner.Owner(), parent());
    EXPECT_EQ(moments, (std::vector<Moment>{{0, Phase::None}}));
    frames.RunFrames(2);
    // The first three moments are the child's and the last two the parent's. The repeated
    // AtEndOf(1) is the point: the parent goes on in the very pass in which the child returns, and
    // its own NextFrame wait then ends in frame 2.
    EXPECT_EQ(moments, (std::vector<Moment>{
                           {0, Phase::None}, InRoutinePhase(1), AtEndOf(1), AtEndOf(1), InRoutinePhase(2)}));
    EXPECT_FALSE(frames.routines.IsRunning(handle));
}

// The child throws in the routine phase of frame 1, long after the parent's co_await began. The
// exception must come out of that co_await, inside the parent's try block, and the parent must be
// able to wait again afterwards.
TEST_F(RoutineTiming, NestedRoutineExceptionReachesTheAwaitingRoutine) {
    std::vector<Moment> moments;
    std::string caught;
    auto parent = [&]() -> Routine {
        try {
            co_await Child(frames, moments, true);
        } catch (const std::runtime_error& error) {
            caught = error.what();
        }
        // Placed after the handler because C++ does not allow co_await inside a catch block.
        co_await NextFrame();
        moments.push_back(frames.Now());
    };
    frames.routines.Start(owner.Owner(), parent());
    frames.RunFrames(2);
    EXPECT_EQ(caught, "child failed");
    EXPECT_EQ(moments, (std::vector<Moment>{{0, Phase::None}, InRoutinePhase(1), InRoutinePhase(2)}));
}

// Started before frame 1, it ends in the routine phase of frame frameCount. With 0 it never
// suspends and has ended by the time Start returns.
Routine FinishAfter(int frameCount) {
    for (int i = 0; i < frameCount; ++i) co_await NextFrame();
}

Routine AwaitHandle(FrameDriver& frames, RoutineHandle target, std::optional<Moment>& resumed) {
    co_await target;
    resumed = frames.Now();
}

TEST_F(RoutineTiming, AwaitingAHandleResumesRightAfterThatRoutineEnds) {
    std::optional<Moment> resumed;
    std::optional<Moment> afterTarget;
    const RoutineHandle target = frames.routines.Start(owner.Owner(), FinishAfter(2));
    frames.routines.Start(owner.Owner(), AwaitHandle(frames, target, resumed));
    // Started after the waiter, so it runs after the target in frame 2's pass: the waiter has
    // resumed before it.
    auto later = [&]() -> Routine {
        co_await NextFrame();
        co_await NextFrame();
        // Copies what the waiter has recorded so far. If the waiter were resumed only at the end
        // of the pass or in the next frame, this copy would be empty, even though the check on
        // resumed after the frame might still pass.
        afterTarget = resumed;
    };
    frames.routines.Start(owner.Owner(), later());
    frames.RunFrames(1);
    // The target has used one of its two waits, so the waiter must still be suspended.
    EXPECT_EQ(resumed, std::nullopt);
    frames.RunFrames(1);
    EXPECT_EQ(resumed, InRoutinePhase(2));
    EXPECT_EQ(afterTarget, InRoutinePhase(2));
}

TEST_F(RoutineTiming, AwaitingAnEndedHandleGoesOnAtOnce) {
    std::optional<Moment> resumed;
    const RoutineHandle ended = frames.routines.Start(owner.Owner(), FinishAfter(0));
    frames.routines.Start(owner.Owner(), AwaitHandle(frames, ended, resumed));
    // Frame 0 with Phase::None shows that the await did not suspend even for one frame: the waiter
    // ran to its end inside its own Start call.
    EXPECT_EQ(resumed, (Moment{0, Phase::None}));
}

// The target has 99 frames left, so only Stop can end it. Stop is called between frames, which
// gives the moment {1, Phase::None}: the waiter runs inside the call and is not left waiting for a
// routine that will never return.
TEST_F(RoutineTiming, AwaitingAHandleResumesInsideTheStopThatEndsIt) {
    std::optional<Moment> resumed;
    const RoutineHandle target = frames.routines.Start(owner.Owner(), FinishAfter(100));
    frames.routines.Start(owner.Owner(), AwaitHandle(frames, target, resumed));
    frames.RunFrames(1);
    frames.routines.Stop(target);
    EXPECT_EQ(resumed, (Moment{1, Phase::None}));
}

}  // namespace
}  // namespace engine::testing
