/*
 * Looks the front end up on each click, so no pointer outlives it.
 */
#include "framework/haptics/taptic_button.h"

#include "framework/haptics/taptic_manager.h"

namespace tarnel {

void TapticButton::OnClick() {
    if (TapticManager* manager = TapticManager::Instance()) manager->Call(_tapticType);
}

}  // namespace tarnel
