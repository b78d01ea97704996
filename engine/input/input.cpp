#include "engine/input/input.h"

#include <algorithm>

#include "engine/runtime/runtime.h"

namespace engine {

InputState::InputState() {
    _queue.reserve(64);
    _draining.reserve(64);
}

void InputState::BeginFrame() {
    _pressed = false;
    _released = false;
    _keysPressed.clear();
    std::swap(_queue, _draining);
    for (const InputEvent& event : _draining) {
        switch (event.kind) {
            case InputEvent::Kind::PointerDown:
                _pressed = true;
                _held = true;
                _position = event.position;
                break;
            case InputEvent::Kind::PointerMove:
                _position = event.position;
                break;
            case InputEvent::Kind::PointerUp:
                _released = true;
                _held = false;
                _position = event.position;
                break;
            case InputEvent::Kind::KeyDown:
                if (!KeyHeld(event.key)) _keysDown.push_back(event.key);
                _keysPressed.push_back(event.key);
                break;
            case InputEvent::Kind::KeyUp:
                std::erase(_keysDown, event.key);
                break;
            case InputEvent::Kind::Resize:
                _width = event.width;
                _height = event.height;
                break;
        }
    }
    _draining.clear();
}

bool InputState::KeyPressed(KeyCode key) const {
    return std::find(_keysPressed.begin(), _keysPressed.end(), key) != _keysPressed.end();
}

bool InputState::KeyHeld(KeyCode key) const {
    return std::find(_keysDown.begin(), _keysDown.end(), key) != _keysDown.end();
}

namespace {
InputState& State() { return Runtime::Current().GetInput(); }
}  // namespace

bool Input::GetMouseButtonDown(int button) { return button == 0 && State().PointerPressed(); }
bool Input::GetMouseButton(int button) { return button == 0 && State().PointerHeld(); }
bool Input::GetMouseButtonUp(int button) { return button == 0 && State().PointerReleased(); }
Vector2 Input::MousePosition() { return State().PointerPosition(); }
bool Input::GetKeyDown(KeyCode key) { return State().KeyPressed(key); }
bool Input::GetKey(KeyCode key) { return State().KeyHeld(key); }
bool Input::MultiTouchEnabled() { return State().MultiTouchEnabled(); }
void Input::SetMultiTouchEnabled(bool enabled) { State().SetMultiTouchEnabled(enabled); }

int Screen::Width() { return State().ScreenWidth(); }
int Screen::Height() { return State().ScreenHeight(); }

}  // namespace engine
