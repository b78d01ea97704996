#pragma once
// Pointer and key readings for one frame, made from the platform's events (a window, a script,
// the autopilot). The runtime drains its event queue once at the start of each frame into these
// readings, so a press and a release that land in the same frame are both seen. Positions are
// in pixels with the origin at the bottom left of the screen.

#include <vector>

#include "engine/core/maths.h"
#include "engine/platform/platform_event.h"

namespace engine {

class InputState {
public:
    // Forgets what was pressed and released in the last frame.
    void BeginFrame();
    // Pointer and key events change the readings; other events are not input.
    void Apply(const PlatformEvent& event);

    bool PointerPressed() const { return _pressed; }
    bool PointerHeld() const { return _held; }
    bool PointerReleased() const { return _released; }
    Vector2 PointerPosition() const { return _position; }
    bool KeyPressed(KeyCode key) const;
    bool KeyHeld(KeyCode key) const;
    bool MultiTouchEnabled() const { return _multiTouch; }
    void SetMultiTouchEnabled(bool enabled) { _multiTouch = enabled; }

private:
    std::vector<KeyCode> _keysDown;
    std::vector<KeyCode> _keysPressed;
    Vector2 _position{0.0f};
    bool _pressed = false;
    bool _held = false;
    bool _released = false;
    bool _multiTouch = true;
};

}  // namespace engine
