#pragma once
// This frame's input readings and the screen's size, for code that holds no world. Button 0 is
// the primary pointer (the first touch or the left mouse button); other buttons read as up.

#include "engine/input/input.h"

namespace engine {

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

// The drawable's size in pixels.
class Screen {
public:
    static int Width();
    static int Height();
};

}  // namespace engine
