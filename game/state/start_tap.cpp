/*
 * Decides whether this frame's press starts play from the button under the pointer: a press on no
 * button or an ordinary one does, a press on a switch does not.
 */
#include "game/state/start_tap.h"

#include "engine/runtime/input.h"
#include "engine/ui/button.h"
#include "engine/ui/ui.h"
#include "game/audio/sound_toggle.h"
#include "game/state/game_mode.h"
#include "game/haptics/vibration_toggle.h"

namespace midges {

bool TakeStartTap(engine::World& world) {
    if (!engine::Input::GetMouseButtonDown(0)) return false;
    engine::Button* button = engine::UI::ButtonAt(world, engine::Input::MousePosition());
    if (button == nullptr) return true;
    if (button->GetComponent<SoundToggle>() != nullptr || button->GetComponent<GameModeSwitch>() != nullptr ||
        button->GetComponent<VibrationToggle>() != nullptr) {
        return false;
    }
    // Clicking after a release in this frame would run the button's handlers twice.
    if (!engine::Input::GetMouseButtonUp(0)) button->Click();
    return true;
}

}  // namespace midges
