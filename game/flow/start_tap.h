#pragma once
// The tap that starts play: a press of the primary pointer this frame that is not on one of
// the start screen's switches (sound, music, vibration, game mode), which take their own presses.

namespace engine {
class World;
}

namespace midges {

bool IsStartTap(engine::World& world);

}  // namespace midges
