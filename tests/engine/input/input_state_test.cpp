/*
 * Feeds platform events straight into an InputState and checks its readings, without a window or a
 * frame loop. The order of calls matters: BeginFrame ends the previous frame's presses and
 * releases, Apply takes in the new frame's events, and the readings then hold until the next
 * BeginFrame. Held state and the pointer's position carry over from frame to frame.
 */
#include "engine/input/input.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using Kind = engine::PlatformEvent::Kind;

engine::PlatformEvent Pointer(Kind kind, float x = 0.0f, float y = 0.0f) {
    engine::PlatformEvent event;
    event.kind = kind;
    event.position = {x, y};
    return event;
}

engine::PlatformEvent Key(Kind kind, engine::KeyCode key) {
    engine::PlatformEvent event;
    event.kind = kind;
    event.key = key;
    return event;
}

// Expected answers of the three pointer queries: pressed and released last for one frame, while
// held lasts as long as the button is down.
struct Readings {
    bool pressed;
    bool held;
    bool released;
};

TEST(InputState, APressAndAReleaseInOneFrameAreBothSeenAndLastOnlyThatFrame) {
    struct Case {
        const char* what;
        std::vector<engine::PlatformEvent> events;
        Readings thisFrame;
        Readings nextFrame;
    };
    // A tap within one frame ends with the pointer up, so held is false, yet both press and
    // release must show or a quick tap would be lost.
    const std::vector<Case> cases = {
        {"a press", {Pointer(Kind::PointerDown)}, {true, true, false}, {false, true, false}},
        {"a tap inside one frame", {Pointer(Kind::PointerDown), Pointer(Kind::PointerUp)}, {true, false, true},
         {false, false, false}},
        {"a move only", {Pointer(Kind::PointerMove)}, {false, false, false}, {false, false, false}},
        {"not input", {Pointer(Kind::FocusLost)}, {false, false, false}, {false, false, false}},
    };
    for (const Case& c : cases) {
        engine::InputState input;
        input.BeginFrame();
        for (const engine::PlatformEvent& event : c.events) input.Apply(event);
        EXPECT_EQ(input.PointerPressed(), c.thisFrame.pressed) << c.what;
        EXPECT_EQ(input.PointerHeld(), c.thisFrame.held) << c.what;
        EXPECT_EQ(input.PointerReleased(), c.thisFrame.released) << c.what;
        // No events follow in this frame, so any change in the readings comes from BeginFrame
        // alone.
        input.BeginFrame();
        EXPECT_EQ(input.PointerPressed(), c.nextFrame.pressed) << c.what;
        EXPECT_EQ(input.PointerHeld(), c.nextFrame.held) << c.what;
        EXPECT_EQ(input.PointerReleased(), c.nextFrame.released) << c.what;
    }
}

TEST(InputState, ThePointerKeepsItsLastPositionAndKeysAreHeldUntilReleased) {
    engine::InputState input;
    input.BeginFrame();
    input.Apply(Pointer(Kind::PointerDown, 10, 20));
    input.Apply(Pointer(Kind::PointerMove, 30, 40));
    input.Apply(Key(Kind::KeyDown, engine::KeyCode::Escape));
    input.Apply(Key(Kind::KeyDown, engine::KeyCode::Escape));  // the system's key repeat
    EXPECT_EQ(input.PointerPosition(), engine::Vector2(30, 40));
    EXPECT_TRUE(input.KeyPressed(engine::KeyCode::Escape));
    // Back was never sent: a press must count for its own key only.
    EXPECT_FALSE(input.KeyPressed(engine::KeyCode::Back));

    input.BeginFrame();
    EXPECT_EQ(input.PointerPosition(), engine::Vector2(30, 40));
    EXPECT_FALSE(input.KeyPressed(engine::KeyCode::Escape));
    EXPECT_TRUE(input.KeyHeld(engine::KeyCode::Escape));
    input.Apply(Key(Kind::KeyUp, engine::KeyCode::Escape));
    EXPECT_FALSE(input.KeyHeld(engine::KeyCode::Escape)) << "one release ends a repeated press";
}

}  // namespace
