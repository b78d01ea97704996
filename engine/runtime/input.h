#pragma once
// This frame's input readings and the screen's size, for code that holds no world. Button 0 is
// the primary pointer (the first touch or the left mouse button); other buttons read as up.

#include "engine/runtime/runtime.h"

namespace engine {

class Input {
public:
    static bool GetMouseButtonDown(int button) { return button == 0 && State().PointerPressed(); }
    static bool GetMouseButton(int button) { return button == 0 && State().PointerHeld(); }
    static bool GetMouseButtonUp(int button) { return button == 0 && State().PointerReleased(); }
    static Vector2 MousePosition() { return State().PointerPosition(); }
    static bool GetKeyDown(KeyCode key) { return State().KeyPressed(key); }
    static bool GetKey(KeyCode key) { return State().KeyHeld(key); }
    static bool MultiTouchEnabled() { return State().MultiTouchEnabled(); }
    static void SetMultiTouchEnabled(bool enabled) { State().SetMultiTouchEnabled(enabled); }

private:
    static InputState& State() { return Runtime::Current().GetInput(); }
};

// The drawable's size in pixels.
class Screen {
public:
    static int Width() { return Runtime::Current().GetDisplay().width; }
    static int Height() { return Runtime::Current().GetDisplay().height; }
};

}  // namespace engine
