/*
 * Decides whether this frame's press may start play by looking at the button under the pointer.
 */
#include "game/flow/start_tap.h"

#include "engine/runtime/input.h"
#include "engine/ui/button.h"
#include "engine/ui/ui.h"
#include "game/audio/sound_toggle.h"
#include "game/flow/game_mode.h"
#include "game/haptics/vibration_toggle.h"

namespace midges {

bool IsStartTap(engine::World& world) {
    if (!engine::Input::GetMouseButtonDown(0)) return false;
    const engine::Button* button = engine::UI::ButtonAt(world, engine::Input::MousePosition());
    // Empty screen counts, and so does a button that carries none of the three switch components.
    return button == nullptr ||
           (button->GetComponent<SoundToggle>() == nullptr && button->GetComponent<GameModeSwitch>() == nullptr &&
            button->GetComponent<VibrationToggle>() == nullptr);
}

}  // namespace midges
