#pragma once
// The one way a headless driver acts on the game: a finger on the screen, pushing pointer
// events into the engine's input queue (seen in the next frame), and the on-screen place of
// a button, found as a person finds it: where it is drawn, and only if a tap there reaches it.

#include <optional>
#include <string_view>

#include "engine/core/maths.h"
#include "engine/platform/platform_event.h"

namespace engine {
class Button;
class Runtime;
}  // namespace engine

namespace midges_app {

class Finger {
public:
    explicit Finger(engine::Runtime& runtime) : _runtime(&runtime) {}

    void Press(engine::Vector2 position);
    // Moves the held finger (or the hovering pointer) there.
    void MoveTo(engine::Vector2 position);
    void Release();
    void ReleaseAt(engine::Vector2 position);

    bool IsDown() const { return _down; }
    engine::Vector2 Position() const { return _position; }

private:
    void Push(engine::PlatformEvent::Kind kind, engine::Vector2 position);

    engine::Runtime* _runtime;
    engine::Vector2 _position{0.0f};
    bool _down = false;
};

// The centre of the button as drawn, in screen pixels, when a tap there would click it
// (it is clickable and nothing drawn over it takes the tap); otherwise empty.
std::optional<engine::Vector2> TapPointOf(const engine::Button& button);

// The clickable button whose scene object has this name (the first found), or nullptr; with
// an empty name, any clickable button that a tap can reach.
engine::Button* FindClickableButton(std::string_view name);

}  // namespace midges_app
