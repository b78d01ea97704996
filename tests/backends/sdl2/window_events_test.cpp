// SDL events pushed through the window come out as the engine's PlatformEvents: one primary
// pointer from fingers and the left mouse button, nothing counted twice, keys, lifecycle.

#include <gtest/gtest.h>

#include <vector>

#include "backends/sdl2/sdl_window.h"

namespace {

using Kind = engine::PlatformEvent::Kind;

// The helpers put hand-made events on SDL's queue and Poll lets the window translate them, in the
// order pushed. Tests that push events call Poll once beforehand and drop the result, so that
// events already queued do not mix with their own.
class WindowEvents : public ::testing::Test {
protected:
    // SDL gives finger positions as fractions of the window, from 0 to 1 with y downwards, unlike
    // the mouse helpers' whole window coordinates. The default touch id only has to differ from
    // SDL_MOUSE_TOUCHID, which marks touches SDL makes from the mouse.
    void Finger(Uint32 type, SDL_FingerID finger, float x, float y, SDL_TouchID touch = 7) {
        SDL_Event event{};
        event.type = type;
        event.tfinger.touchId = touch;
        event.tfinger.fingerId = finger;
        event.tfinger.x = x;
        event.tfinger.y = y;
        SDL_PushEvent(&event);
    }
    // A which of SDL_TOUCH_MOUSEID marks a mouse event that SDL made from a touch; the default
    // stands for an ordinary mouse.
    void Button(Uint32 type, Uint8 button, int x, int y, Uint32 which = 0) {
        SDL_Event event{};
        event.type = type;
        event.button.which = which;
        event.button.button = button;
        event.button.x = x;
        event.button.y = y;
        SDL_PushEvent(&event);
    }
    void Motion(int x, int y, Uint32 which = 0) {
        SDL_Event event{};
        event.type = SDL_MOUSEMOTION;
        event.motion.which = which;
        event.motion.x = x;
        event.motion.y = y;
        SDL_PushEvent(&event);
    }
    void Push(Uint32 type) {
        SDL_Event event{};
        event.type = type;
        SDL_PushEvent(&event);
    }
    void WindowEvent(Uint8 what) {
        SDL_Event event{};
        event.type = SDL_WINDOWEVENT;
        event.window.event = what;
        SDL_PushEvent(&event);
    }
    void Key(Uint32 type, SDL_Keycode key, Uint8 repeat = 0) {
        SDL_Event event{};
        event.type = type;
        event.key.keysym.sym = key;
        event.key.repeat = repeat;
        SDL_PushEvent(&event);
    }
    std::vector<engine::PlatformEvent> Poll() {
        std::vector<engine::PlatformEvent> events;
        window.PollEvents(events);
        return events;
    }
    static std::vector<Kind> Kinds(const std::vector<engine::PlatformEvent>& events) {
        std::vector<Kind> kinds;
        for (const auto& e : events) kinds.push_back(e.kind);
        return kinds;
    }

    backend::SdlWindow window{{.offscreen = true, .multisamples = 0}};
};

TEST_F(WindowEvents, DrawableIsThePortraitWindowInPixels) {
    EXPECT_EQ(window.Width(), 540);
    EXPECT_EQ(window.Height(), 960);
}

TEST_F(WindowEvents, FirstFingerIsThePrimaryPointerInPixelsFromTheBottomLeft) {
    Poll();
    Finger(SDL_FINGERDOWN, 1, 0.25f, 0.25f);
    Finger(SDL_FINGERDOWN, 2, 0.9f, 0.9f);    // a second finger is ignored
    Finger(SDL_FINGERMOTION, 2, 0.8f, 0.8f);
    Finger(SDL_FINGERMOTION, 1, 0.5f, 0.75f);
    Finger(SDL_FINGERUP, 2, 0.8f, 0.8f);
    Finger(SDL_FINGERUP, 1, 0.5f, 0.75f);
    Finger(SDL_FINGERDOWN, 2, 1.0f, 0.0f);    // with the first one gone the next finger leads
    const auto events = Poll();
    ASSERT_EQ(Kinds(events), (std::vector{Kind::PointerDown, Kind::PointerMove, Kind::PointerUp, Kind::PointerDown}));
    // x is 0.25 * 540 = 135, and y is turned over to count from the bottom: 960 - 0.25 * 960 =
    // 720.
    EXPECT_EQ(events[0].position, engine::Vector2(135, 720));
    EXPECT_EQ(events[1].position, engine::Vector2(270, 240));
    // The top right corner: SDL's y of 0 becomes the full height of 960.
    EXPECT_EQ(events[3].position, engine::Vector2(540, 960));
}

TEST_F(WindowEvents, LeftMouseButtonDragsThePointerAndMadeUpEventsAreDropped) {
    Poll();
    Motion(10, 10);                                            // hovering moves nothing
    Button(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_RIGHT, 20, 20);     // nor does another button
    Button(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, 100, 160);
    Motion(120, 260);
    Motion(300, 300, SDL_TOUCH_MOUSEID);                        // SDL's copy of a touch
    Button(SDL_MOUSEBUTTONUP, SDL_BUTTON_LEFT, 120, 260);
    Button(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, 5, 5, SDL_TOUCH_MOUSEID);
    Finger(SDL_FINGERDOWN, 1, 0.5f, 0.5f, SDL_MOUSE_TOUCHID);   // SDL's copy of a click
    const auto events = Poll();
    ASSERT_EQ(Kinds(events), (std::vector{Kind::PointerDown, Kind::PointerMove, Kind::PointerUp}));
    // Mouse positions are turned over as well: 960 - 160 = 800 here, and 960 - 260 = 700 for the
    // move.
    EXPECT_EQ(events[0].position, engine::Vector2(100, 800));
    EXPECT_EQ(events[1].position, engine::Vector2(120, 700));
}

TEST_F(WindowEvents, MouseAndFingerDoNotTakeThePointerFromEachOther) {
    Poll();
    Finger(SDL_FINGERDOWN, 1, 0.5f, 0.5f);
    Button(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, 10, 10);
    Motion(20, 20);
    Button(SDL_MOUSEBUTTONUP, SDL_BUTTON_LEFT, 20, 20);
    Finger(SDL_FINGERUP, 1, 0.5f, 0.5f);
    // While the finger holds the pointer, the mouse's press, motion and release add nothing; one
    // press and one release remain of five events.
    EXPECT_EQ(Kinds(Poll()), (std::vector{Kind::PointerDown, Kind::PointerUp}));
}

TEST_F(WindowEvents, LeavingReportsFocusLostOnceAndReleasesTheHeldPointer) {
    Poll();
    Finger(SDL_FINGERDOWN, 1, 0.5f, 0.5f);
    WindowEvent(SDL_WINDOWEVENT_FOCUS_LOST);
    WindowEvent(SDL_WINDOWEVENT_MINIMIZED);
    Push(SDL_APP_WILLENTERBACKGROUND);
    Finger(SDL_FINGERUP, 1, 0.5f, 0.5f);  // already released
    Push(SDL_APP_DIDENTERFOREGROUND);
    WindowEvent(SDL_WINDOWEVENT_RESTORED);
    WindowEvent(SDL_WINDOWEVENT_FOCUS_GAINED);
    const auto events = Poll();
    // Focus loss, minimizing and the move to the background all tell of the same leaving, so they
    // give one FocusLost, and the three events of coming back give one FocusGained. The pointer is
    // released before FocusLost, so a drag has ended by the time the game hears of it.
    ASSERT_EQ(Kinds(events),
              (std::vector{Kind::PointerDown, Kind::PointerUp, Kind::FocusLost, Kind::FocusGained}));
    // The forced release has no position from SDL and takes the pointer's last one.
    EXPECT_EQ(events[1].position, events[0].position);
    // Either background event alone must count as leaving. The second round also needs the first
    // to have ended in FocusGained, or its FocusLost would be taken for a repeat.
    for (Uint32 away : {Uint32(SDL_APP_WILLENTERBACKGROUND), Uint32(SDL_APP_DIDENTERBACKGROUND)}) {
        Push(away);
        Push(SDL_APP_WILLENTERFOREGROUND);
        EXPECT_EQ(Kinds(Poll()), (std::vector{Kind::FocusLost, Kind::FocusGained}));
    }
}

TEST_F(WindowEvents, EscapeAndBackAreKeysAndClosingQuits) {
    Poll();
    Key(SDL_KEYDOWN, SDLK_ESCAPE);
    Key(SDL_KEYDOWN, SDLK_ESCAPE, 1);  // auto-repeat
    Key(SDL_KEYUP, SDLK_ESCAPE);
    Key(SDL_KEYDOWN, SDLK_AC_BACK);
    Key(SDL_KEYDOWN, SDLK_F13);  // no key of the game's
    Push(SDL_QUIT);
    const auto events = Poll();
    // Six events go in and four come out: the auto-repeat and F13 are dropped, and Back's press
    // comes without a release because none was pushed.
    ASSERT_EQ(Kinds(events), (std::vector{Kind::KeyDown, Kind::KeyUp, Kind::KeyDown, Kind::Quit}));
    EXPECT_EQ(events[0].key, engine::KeyCode::Escape);
    EXPECT_EQ(events[2].key, engine::KeyCode::Back);
}

}  // namespace
