#pragma once
// The game's haptic feedback: one pattern per game event, played through the haptics front
// end, so the vibration toggle silences these as it does the buttons' patterns. Every event
// plays, a bite too: a gnawed block is felt as a run of soft taps, as the genre does.

#include <cstdint>

namespace midges {

enum class GameHaptic : uint8_t { GateGrow, GateShrink, Bite, Win, Lose };

// Does nothing without a haptics front end (haptics off in the settings asset at boot).
void PlayHaptic(GameHaptic haptic);

}  // namespace midges
