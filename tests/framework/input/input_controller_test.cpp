/*
 * Pushes pointer events into the runtime, runs frames and checks the touched, held and released
 * events that the controller raises. Every call to the fixture's subscribers is kept with its
 * frame number, a copy of the record and the record's address, so tests compare order and content
 * afterwards. Within a frame the order is touched, held, released. The record is brought up to
 * date after the hold event, so hold subscribers see the state of the frame before, and a release
 * resets it.
 */
#include "framework/input/input_controller.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "engine/runtime/input.h"
#include "engine/runtime/runtime.h"
#include "engine/runtime/time.h"
#include "support/runtime_fixture.h"

namespace tarnel {
namespace {

using engine::PlatformEvent;
using engine::Vector2;

struct Seen {
    std::string event;
    int frame;
    MouseData data;
    // Kept only to compare identity and never read through, since the record may be gone once the
    // event is over.
    const IMouseData* address;
};

class InputControllerTest : public testing_support::RuntimeTest {
protected:
    InputControllerTest()
        : controller(World().CreateObject("InputController").AddComponent<InputController>()) {
        controller.OnMouseTouchedEvent().Subscribe(Record([this](const IMouseData& d) { Touched(d); }));
        controller.OnMouseHoldEvent().Subscribe(Record([this](const IMouseData& d) { Held(d); }));
        controller.OnMouseReleasedEvent().Subscribe(Record([this](const IMouseData& d) { Released(d); }));
    }

    template <class F>
    static Callback<const IMouseData&> Record(F&& record) {
        return Callback<const IMouseData&>(std::forward<F>(record));
    }
    void Touched(const IMouseData& data) { Keep("touched", data); }
    void Held(const IMouseData& data) { Keep("held", data); }
    void Released(const IMouseData& data) { Keep("released", data); }
    void Keep(const char* event, const IMouseData& data) {
        // The copy is taken during the call, because the controller's record changes later in the
        // frame.
        seen.push_back({event, engine::Time::FrameCount(), MouseData(data), &data});
    }

    void Frame(std::initializer_list<PlatformEvent> events) {
        // All events are queued before the single frame runs, so the controller meets them
        // together.
        for (const PlatformEvent& event : events) Engine().PushEvent(event);
        Frames(1);
    }
    std::vector<std::string> Names() const {
        std::vector<std::string> names;
        for (const Seen& s : seen) names.push_back(s.event + "@" + std::to_string(s.frame));
        return names;
    }

    InputController& controller;
    std::vector<Seen> seen;
};

TEST_F(InputControllerTest, HoldSubscribersSeeEachFramesMovementOneFrameLate) {
    // The steps are (3, 4) and (6, 8), with lengths 5 and 10, so each delta shows which frame it
    // came from.
    const Vector2 p1{100, 100}, p2{103, 104}, p3{109, 112};
    Frame({{PlatformEvent::Kind::PointerDown, p1}});
    Frame({{PlatformEvent::Kind::PointerMove, p2}});
    Frame({{PlatformEvent::Kind::PointerMove, p3}});
    Frame({{PlatformEvent::Kind::PointerUp, p3}});
    ASSERT_EQ(Names(), (std::vector<std::string>{"touched@1", "held@1", "held@2", "held@3", "released@4"}));

    const MouseData& touched = seen[0].data;
    // The touch is announced before the record is filled, so it still says not touching.
    EXPECT_FALSE(touched.IsTouching());
    const std::vector<Vector2> holdDeltas{seen[1].data.FrameDragDelta(), seen[2].data.FrameDragDelta(),
                                          seen[3].data.FrameDragDelta()};
    // The hold in frame 3 carries the movement of frame 2. The last step, p3 - p2, therefore never
    // reaches a hold subscriber and arrives with the release.
    EXPECT_EQ(holdDeltas, (std::vector<Vector2>{{0, 0}, {0, 0}, p2 - p1}));
    EXPECT_FALSE(seen[1].data.IsTouching()) << "the press frame's hold sends the reset record";
    EXPECT_EQ(seen[1].data.PrevMousePos(), std::nullopt);
    // After the press frame the previous position is the press point itself, which is why the
    // first real delta is zero.
    EXPECT_EQ(seen[2].data.PrevMousePos(), std::optional<Vector2>(p1));

    const MouseData& released = seen[4].data;
    EXPECT_TRUE(released.IsTouching());
    EXPECT_EQ(released.FrameDragDelta(), p3 - p2);
    EXPECT_EQ(released.SummaryDragDelta(), p3 - p1);
    // The distance adds up the length of each step, 5 and then 10.
    EXPECT_FLOAT_EQ(released.SummaryDragDistance(), 5.0f + 10.0f);

    const MouseData after = controller.GetMouseData();
    EXPECT_FALSE(after.IsTouching());
    EXPECT_FLOAT_EQ(after.TouchTimeScaled(), engine::Time::Now()) << "reset with the release time";
    EXPECT_EQ(after.SummaryDragDistance(), 0.0f);
}

TEST_F(InputControllerTest, BeforeAnyTouchTheDurationCountsFromTheControllersCreation) {
    Frames(30);
    const MouseData record = controller.GetMouseData();
    EXPECT_FALSE(record.IsTouching());
    // Thirty frames of 1/60 second each make half a second, although no touch has begun.
    EXPECT_NEAR(record.TouchDurationScaled(), 0.5f, 1e-5f);
    EXPECT_FALSE(engine::Input::MultiTouchEnabled());
}

struct SameFrameCase {
    const char* name;
    std::vector<PlatformEvent::Kind> events;  // all in frame 2, after a press in frame 1
    std::vector<std::string> order;
};

class SameFrame : public InputControllerTest, public ::testing::WithParamInterface<SameFrameCase> {};

TEST_P(SameFrame, TouchedComesFirstThenHeldThenReleasedAndTheRecordIsReset) {
    Frame({{PlatformEvent::Kind::PointerDown, {10, 10}}});
    // Drops the events of the press in frame 1, so only frame 2 is compared.
    seen.clear();
    for (PlatformEvent::Kind kind : GetParam().events) Engine().PushEvent({kind, {20, 20}});
    Frames(1);
    EXPECT_EQ(Names(), GetParam().order);
    // The release is handled last, so the record ends up reset even when the pointer went down
    // again in the same frame.
    EXPECT_FALSE(controller.GetMouseData().IsTouching());
}

// Both cases start with a release, because the pointer is still down from frame 1. The order
// inside the frame is lost: touched comes before released even where the release came first. Held
// is sent only in the first case, where the pointer is down at the end of the frame.
INSTANTIATE_TEST_SUITE_P(
    PressAndRelease, SameFrame,
    ::testing::Values(SameFrameCase{"ReleaseThenPress",
                                    {PlatformEvent::Kind::PointerUp, PlatformEvent::Kind::PointerDown},
                                    {"touched@2", "held@2", "released@2"}},
                      SameFrameCase{"PressThenRelease",
                                    {PlatformEvent::Kind::PointerUp, PlatformEvent::Kind::PointerDown,
                                     PlatformEvent::Kind::PointerUp},
                                    {"touched@2", "released@2"}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(InputControllerTest, AKeptRecordReadsPositionLiveAndKeepsItsDelta) {
    Frame({{PlatformEvent::Kind::PointerDown, {0, 0}}});
    Frame({{PlatformEvent::Kind::PointerMove, {3, 4}}});
    Frame({{PlatformEvent::Kind::PointerMove, {6, 8}}});
    // This is the hold of frame 3, so its delta is the step made in frame 2. Being a copy, it
    // isn't touched by later updates of the controller.
    const MouseData kept = seen.back().data;
    ASSERT_EQ(kept.FrameDragDelta(), Vector2(3, 4));
    Frame({{PlatformEvent::Kind::PointerMove, {50, 60}}});
    Frames(59);
    EXPECT_EQ(kept.Position(), Vector2(50, 60));
    EXPECT_EQ(kept.FrameDragDelta(), Vector2(3, 4));
    // The press was in frame 1 and 4 + 59 = 63 frames have run, so 62 frames of 1/60 second have
    // passed.
    EXPECT_NEAR(kept.TouchDurationScaled(), 62.0f / 60.0f, 1e-4f) << "counted from the press, read now";
}

TEST_F(InputControllerTest, AtTimeScaleZeroOnlyTheUnscaledDurationGrows) {
    Frame({{PlatformEvent::Kind::PointerDown, {0, 0}}});
    // Set after the press, so both durations start from the same touch before the scaled clock
    // stops.
    engine::Time::SetTimeScale(0.0f);
    const MouseData record = controller.GetMouseData();
    const float scaled = record.TouchDurationScaled();
    const float unscaled = record.TouchDurationUnscaled();
    Frames(30);
    EXPECT_FLOAT_EQ(record.TouchDurationScaled(), scaled);
    EXPECT_NEAR(record.TouchDurationUnscaled() - unscaled, 0.5f, 1e-4f);
}

TEST_F(InputControllerTest, AllSubscribersOfOneInvocationShareOneCopy) {
    const IMouseData* other = nullptr;
    controller.OnMouseTouchedEvent().Subscribe(
        Callback<const IMouseData&>([&](const IMouseData& data) { other = &data; }));
    Frame({{PlatformEvent::Kind::PointerDown, {0, 0}}});
    // Equal addresses mean that the record is copied once per invocation and not once per
    // subscriber.
    EXPECT_EQ(other, seen.front().address);
}

TEST_F(InputControllerTest, ASecondControllerRemovesItsObjectAtOnceAndChangesNothing) {
    World().CreateObject("Second").AddComponent<InputController>();
    // No frame has run since the component was added, so the object must be gone by the time
    // AddComponent returns. A reference to the new component would be dangling, which is why the
    // test keeps none.
    EXPECT_EQ(World().Find("Second"), nullptr);
    EXPECT_EQ(InputController::Instance(), &controller);
}

}  // namespace
}  // namespace tarnel
