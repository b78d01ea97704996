/*
 * Each call looks up the current runtime afresh and forwards to its input state or display, so
 * nothing is cached between calls.
 */
#include "engine/runtime/input.h"

#include "engine/render/display.h"
#include "engine/runtime/runtime.h"

namespace engine {
namespace {
InputState& State() { return Runtime::Current().GetInput(); }
}  // namespace

// The button is tested first, so any button but 0 reads as false without the runtime being asked.
bool Input::GetMouseButtonDown(int button) { return button == 0 && State().PointerPressed(); }
bool Input::GetMouseButton(int button) { return button == 0 && State().PointerHeld(); }
bool Input::GetMouseButtonUp(int button) { return button == 0 && State().PointerReleased(); }
Vector2 Input::MousePosition() { return State().PointerPosition(); }
bool Input::GetKeyDown(KeyCode key) { return State().KeyPressed(key); }
bool Input::GetKey(KeyCode key) { return State().KeyHeld(key); }
bool Input::MultiTouchEnabled() { return State().MultiTouchEnabled(); }
void Input::SetMultiTouchEnabled(bool enabled) { State().SetMultiTouchEnabled(enabled); }

int Screen::Width() { return Runtime::Current().GetDisplay().width; }
int Screen::Height() { return Runtime::Current().GetDisplay().height; }

}  // namespace engine
