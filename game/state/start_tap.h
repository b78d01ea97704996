#pragma once
// The tap that starts play: a press of the primary pointer this frame that is not on one of
// the start screen's switches (sound, music, vibration, game mode), which take their own presses.

namespace engine {
class World;
}

namespace midges {

// True when this frame's press starts play. Play starts on the press and hides the start screen
// before the release, so the button pressed (the start button, with its click sound and haptic)
// would never get the pointer's click: it is clicked here, before the caller starts play, unless
// the release came in the same frame and the pointer has clicked it already.
bool TakeStartTap(engine::World& world);

}  // namespace midges
