/*
 * Turns a game event into one of the front end's vibration patterns and plays it through the
 * manager instance; without an instance the event is dropped.
 */
#include "game/haptics/game_haptics.h"

#include "framework/haptics/taptic_manager.h"

namespace midges {
namespace {

tarnel::TapticType PatternOf(GameHaptic haptic) {
    using tarnel::TapticType;
    switch (haptic) {
        case GameHaptic::GateGrow: return TapticType::ImpactLight;
        case GameHaptic::GateShrink: return TapticType::ImpactMedium;
        case GameHaptic::Bite: return TapticType::Soft;
        case GameHaptic::Win: return TapticType::NotificationSuccess;
        case GameHaptic::Lose: return TapticType::NotificationError;
    }
    // Reached only by a value that is none of the enumerators, which then plays as Selection.
    return TapticType::Selection;
}

}  // namespace

void PlayHaptic(GameHaptic haptic) {
    if (tarnel::TapticManager* manager = tarnel::TapticManager::Instance()) manager->Call(PatternOf(haptic));
}

}  // namespace midges
