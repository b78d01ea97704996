#pragma once
// Pointer and key readings for one frame. The platform (a window, a script, the autopilot)
// pushes events into a queue; the queue is drained once at the start of each frame, so a
// press and a release that land in the same frame are both seen. Positions are in pixels
// with the origin at the bottom left of the screen.

#include <string_view>
#include <vector>

#include "engine/core/maths.h"

namespace engine {

enum class KeyCode { None, Escape, Space, Return, LeftArrow, RightArrow, UpArrow, DownArrow, A, D, R, S, W };

struct InputEvent {
    enum class Kind { PointerDown, PointerMove, PointerUp, KeyDown, KeyUp, Resize };
    Kind kind = Kind::PointerMove;
    Vector2 position{0.0f};  // pointer events
    KeyCode key = KeyCode::None;
    int width = 0;  // resize
    int height = 0;
};

class InputState {
public:
    InputState();
    void Push(const InputEvent& event) { _queue.push_back(event); }
    // Drains the queue into this frame's readings.
    void BeginFrame();

    bool PointerPressed() const { return _pressed; }
    bool PointerHeld() const { return _held; }
    bool PointerReleased() const { return _released; }
    Vector2 PointerPosition() const { return _position; }
    bool KeyPressed(KeyCode key) const;
    bool KeyHeld(KeyCode key) const;
    int ScreenWidth() const { return _width; }
    int ScreenHeight() const { return _height; }
    bool MultiTouchEnabled() const { return _multiTouch; }
    void SetMultiTouchEnabled(bool enabled) { _multiTouch = enabled; }

private:
    std::vector<InputEvent> _queue;
    std::vector<InputEvent> _draining;
    std::vector<KeyCode> _keysDown;
    std::vector<KeyCode> _keysPressed;
    Vector2 _position{0.0f};
    bool _pressed = false;
    bool _held = false;
    bool _released = false;
    bool _multiTouch = true;
    int _width = 1080;
    int _height = 1920;
};

// This frame's readings, for code that does not hold the runtime. Button 0 is the primary
// pointer (the first touch or the left mouse button); other buttons read as up.
class Input {
public:
    static bool GetMouseButtonDown(int button);
    static bool GetMouseButton(int button);
    static bool GetMouseButtonUp(int button);
    static Vector2 MousePosition();
    static bool GetKeyDown(KeyCode key);
    static bool GetKey(KeyCode key);
    static bool MultiTouchEnabled();
    static void SetMultiTouchEnabled(bool enabled);
};

class Screen {
public:
    static int Width();
    static int Height();
};

}  // namespace engine
