#pragma once
// Turns the primary pointer into button clicks: a click is a press and a release over the
// same button (both may land in one frame). The window and the headless runner step it once
// per frame after the input readings are taken.

#include "engine/core/handle.h"

namespace engine {

class Button;
class InputState;
class World;

class PointerClicks {
public:
    // Clicks the button pressed on if the pointer is released over it this frame; returns
    // whether a click was delivered.
    bool Step(World& world, const InputState& input);

private:
    Ref<Button> _pressed;
};

}  // namespace engine
