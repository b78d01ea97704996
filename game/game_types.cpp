/*
 * Makes the game's component classes known to the engine in one call. Each line asks
 * ComponentTypes for one class and drops the result, so the call matters for its effect alone.
 * Types of the midge game and the bug game are entered together, whichever scene is played.
 */
#include "game/game_types.h"

#include "engine/scene/component_store.h"
#include "game/audio/game_sounds.h"
#include "game/audio/sound_toggle.h"
#include "game/blocks/group_of_blocks.h"
#include "game/haptics/vibration_toggle.h"
#include "game/blocks/wood.h"
#include "game/bugs/bug.h"
#include "game/bugs/bug_controller.h"
#include "game/camera/camera_controller.h"
#include "game/camera/track_view.h"
#include "game/flock/swarm_counter.h"
#include "game/flow/game_controller.h"
#include "game/flow/pause_screen.h"
#include "game/state/game_mode.h"
#include "game/flow/ui_controller.h"
#include "game/gates/multy.h"
#include "game/levels/level_layout.h"
#include "game/levels/level_stage.h"
#include "game/screens/lose_screen.h"
#include "game/screens/win_screen.h"
#include "game/swarm/finish_gather.h"
#include "game/swarm/midges.h"
#include "game/swarm/midges_controller.h"
#include "game/widgets/progress_bar.h"

namespace midges {

// To be called before a scene or template that names these types is read. A new component class
// needs its header above and a line here before data files can name it; the names of its fields
// and operations stay with the class, as in GameController::Describe.
void RegisterGameTypes() {
    engine::ComponentTypes::Of<GameController>();
    engine::ComponentTypes::Of<UIController>();
    engine::ComponentTypes::Of<MidgesController>();
    engine::ComponentTypes::Of<Midges>();
    engine::ComponentTypes::Of<FinishGather>();
    engine::ComponentTypes::Of<Multy>();
    engine::ComponentTypes::Of<Wood>();
    engine::ComponentTypes::Of<GroupOfBlocks>();
    engine::ComponentTypes::Of<CameraController>();
    engine::ComponentTypes::Of<TrackView>();
    engine::ComponentTypes::Of<SwarmCounter>();
    engine::ComponentTypes::Of<WinScreen>();
    engine::ComponentTypes::Of<LoseScreen>();
    engine::ComponentTypes::Of<ProgressBar>();
    engine::ComponentTypes::Of<GameSounds>();
    engine::ComponentTypes::Of<SoundToggle>();
    engine::ComponentTypes::Of<Bug>();
    engine::ComponentTypes::Of<BugController>();
    engine::ComponentTypes::Of<GameModeSwitch>();
    engine::ComponentTypes::Of<GameModeCondition>();
    engine::ComponentTypes::Of<VibrationToggle>();
    engine::ComponentTypes::Of<PauseScreen>();
    engine::ComponentTypes::Of<LevelLayout>();
    engine::ComponentTypes::Of<LevelStage>();
}

}  // namespace midges
