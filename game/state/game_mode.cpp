/*
 * Links the stored preference, the game mode and the scene that plays it. Start-up reads the
 * preference through StoredGameMode, while the switch works from its own mode field.
 */
#include "game/state/game_mode.h"

#include "engine/runtime/preferences.h"
#include "engine/runtime/scenes.h"

namespace midges {

GameMode StoredGameMode() {
    // Comparing with Bugs alone makes a missing or unknown number fall back to Midges.
    return engine::Preferences::GetInt(kGameModeKey, 0) == static_cast<int32_t>(GameMode::Bugs) ? GameMode::Bugs
                                                                                               : GameMode::Midges;
}

tarnel::SceneName SceneOf(GameMode mode) {
    return mode == GameMode::Bugs ? tarnel::SceneName::BugGame : tarnel::SceneName::Game;
}

GameMode ModeOfScene(std::string_view sceneName) {
    return sceneName == tarnel::ToString(SceneOf(GameMode::Bugs)) ? GameMode::Bugs : GameMode::Midges;
}

void GameModeSwitch::OnEnable() {
    if (engine::TextLabel* label = _label.Get()) label->SetText(mode == GameMode::Bugs ? "MODE: BUGS" : "MODE: MIDGES");
}

void GameModeSwitch::OnClick() {
    const GameMode other = mode == GameMode::Bugs ? GameMode::Midges : GameMode::Bugs;
    // The choice is stored before the load, so the preference already names the new mode when its
    // scene opens.
    engine::Preferences::SetInt(kGameModeKey, static_cast<int32_t>(other));
    engine::Scenes::LoadScene(tarnel::ToString(SceneOf(other)));
}

}  // namespace midges
