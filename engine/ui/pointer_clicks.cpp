/*
 * Remembers the button under a press and, on release, clicks it only if the same lookup finds it
 * again.
 */
#include "engine/ui/pointer_clicks.h"

#include "engine/input/input.h"
#include "engine/ui/button.h"
#include "engine/ui/ui.h"

namespace engine {

bool PointerClicks::Step(World& world, const InputState& input) {
    if (input.PointerPressed()) _pressed = UI::ButtonAt(world, input.PointerPosition());
    if (!input.PointerReleased()) return false;
    Button* pressed = _pressed.Get();
    // Any release forgets the press, even one that lands elsewhere.
    _pressed = nullptr;
    return pressed != nullptr && UI::ButtonAt(world, input.PointerPosition()) == pressed && pressed->Click();
}

}  // namespace engine
