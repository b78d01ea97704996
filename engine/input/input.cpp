/*
 * Folds platform events into two kinds of readings: those that last one frame (pressed, released)
 * and those that last until the matching up event (held). BeginFrame empties only the first kind,
 * so it must run before the frame's Apply calls.
 */
#include "engine/input/input.h"

#include <algorithm>

namespace engine {

void InputState::BeginFrame() {
    _pressed = false;
    _released = false;
    _keysPressed.clear();
}

void InputState::Apply(const PlatformEvent& event) {
    using Kind = PlatformEvent::Kind;
    switch (event.kind) {
        case Kind::PointerDown:
            _pressed = true;
            _held = true;
            _position = event.position;
            break;
        case Kind::PointerMove:
            _position = event.position;
            break;
        case Kind::PointerUp:
            _released = true;
            _held = false;
            _position = event.position;
            break;
        case Kind::KeyDown:
            // A KeyDown that repeats without a KeyUp adds no second entry to the held list, but it
            // counts as a new press in this frame.
            if (!KeyHeld(event.key)) _keysDown.push_back(event.key);
            _keysPressed.push_back(event.key);
            break;
        case Kind::KeyUp:
            std::erase(_keysDown, event.key);
            break;
        default:
            break;
    }
}

bool InputState::KeyPressed(KeyCode key) const {
    return std::find(_keysPressed.begin(), _keysPressed.end(), key) != _keysPressed.end();
}

bool InputState::KeyHeld(KeyCode key) const {
    return std::find(_keysDown.begin(), _keysDown.end(), key) != _keysDown.end();
}

}  // namespace engine
