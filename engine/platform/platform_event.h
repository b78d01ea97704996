#pragma once
// What a platform reports between frames: pointer and key events, the screen's size and the
// application's lifecycle. A host pushes them into the runtime's queue; the frame drains the
// queue once at its start, so a press and a release inside one frame are both seen.

#include "engine/core/maths.h"

namespace engine {

enum class KeyCode { None, Escape, Back, Space, Return, LeftArrow, RightArrow, UpArrow, DownArrow, A, D, R, S, W };

struct PlatformEvent {
    enum class Kind {
        PointerDown,  // the primary pointer: the first finger down, or the left mouse button
        PointerMove,
        PointerUp,
        KeyDown,
        KeyUp,
        Resize,       // drawable size in pixels
        FocusLost,    // focus lost, minimised, hidden or sent to the background: the game pauses
        FocusGained,  // back in front: the game resumes
        Quit,         // the window was closed or the system asks the app to end
    };
    Kind kind = Kind::PointerMove;
    Vector2 position{0.0f};  // pointer events: pixels from the bottom left of the screen
    KeyCode key = KeyCode::None;
    int width = 0;  // resize
    int height = 0;
};

// Hears each event as a frame takes it, before the runtime and the input act on it, whoever
// pushed or polled it: the app's lifecycle.
class PlatformEventListener {
public:
    virtual ~PlatformEventListener() = default;
    virtual void OnPlatformEvent(const PlatformEvent& event) = 0;
};

}  // namespace engine
