/*
 * Drives one attempt as a small state machine. Start enters the Start state, which builds the
 * level and moves on by itself to TapToStart; StartGame then brings GamePlay, and GameOver records
 * the result before entering the last state. Each change goes through SetGameState, which runs the
 * entry action of the new state, while Update feeds the progress bar during GamePlay. Progress
 * lives in the preference store under the keys of _mode, so Awake must have set the mode before
 * Start reads a level index.
 */
#include "game/flow/game_controller.h"

#include <fmt/format.h>

#include <string>

#include "analytics/analytics_manager.h"
#include "engine/assets/assets.h"
#include "engine/core/log.h"
#include "engine/runtime/preferences.h"
#include "engine/runtime/scenes.h"
#include "engine/runtime/trace.h"
#include "engine/scene/world.h"
#include "engine/runtime/tweening.h"
#include "game/audio/game_sounds.h"
#include "game/bugs/bug_controller.h"
#include "game/flock/swarm.h"
#include "game/flow/progress_keys.h"
#include "game/flow/ui_controller.h"
#include "game/haptics/game_haptics.h"
#include "game/swarm/midges_controller.h"

namespace midges {

void GameController::Describe(engine::TypeBuilder<GameController>& type) {
    type.Field("_uIController", &GameController::_uIController)
        .Field("_bugController", &GameController::_bugController)
        .Field("_mainCameraTr", &GameController::_mainCameraTr)
        .Field("_finish", &GameController::_finish)
        .Field("_levels", &GameController::_levels)
        .Field("_analyticsManager", &GameController::_analyticsManager)
        .Field("_midgesController", &GameController::_midgesController)
        .Field("_winPanelDelay", &GameController::_winPanelDelay);
    type.Operation("StartGame", &GameController::StartGame)
        .Operation("GameOver", &GameController::GameOver)
        .Operation("RestartScene", &GameController::RestartScene);
}

void GameController::Awake() {
    // The latest one created replaces any earlier one, and goes with its scene.
    Claim({.refuse = engine::ClaimRules::Refuse::Never, .keepAcrossScenes = false});
    _mode = ModeOfScene(engine::Scenes::ActiveSceneName());
}

void GameController::Start() {
    SetGameState(GameState::Start);
}

void GameController::Update() {
    if (_currentGameState != GameState::GamePlay) return;
    // The fill is the front point's share of the way from z = 0 to the finish: at z 30 with the
    // finish at 120 it is 0.25.
    const float followZ = ISwarm::Of(GetObject().GetWorld())->FrontPoint()->Position().z;
    _uIController->StartProgressBar(followZ / _finish->Position().z);
}

void GameController::SetGameState(::midges::GameState gameState) {
    // _attemptEnded is not cleared again in this object, so a new attempt needs the new controller
    // that a scene load brings.
    if (gameState == GameState::GameOver && _attemptEnded) {
        WarnAttemptOver();
        return;
    }
    // Set before the entry action, because that action may change the state again: Start ends in
    // TapToStart through a nested call, and an assignment after the switch would put Start back.
    _currentGameState = gameState;
    engine::Trace::Emit("game_state", {{"state", engine::EnumName(gameState)}});
    switch (gameState) {
        case GameState::Start:
            EnterStart();
            break;
        case GameState::RestartLevel:
            SetGameState(GameState::TapToStart);
            break;
        case GameState::TapToStart:
            _uIController->ActivePanel(true, UIPanels::TapToStart);
            break;
        case GameState::GamePlay:
            EnterGamePlay();
            break;
        case GameState::GameOver:
            EnterGameOver();
            break;
    }
}

void GameController::StartGame() {
    SetGameState(GameState::GamePlay);
}

void GameController::GameOver(bool isWin) {
    // The first result of an attempt holds: a later one would advance the level twice or
    // report a won level as failed.
    if (_attemptEnded) {
        WarnAttemptOver();
        return;
    }
    // EnterGameOver chooses its branch by this flag, so it is set first. A GameOver state entered
    // directly through SetGameState finds it still false and counts as a loss.
    _isWin = isWin;
    SetGameState(GameState::GameOver);
}

void GameController::RestartScene() {
    // Loading by the active name keeps the game mode, which the next Awake reads from that name.
    engine::Scenes::LoadScene(engine::Scenes::ActiveSceneName());
}

int32_t GameController::LevelIndex() const {
    return engine::Preferences::GetInt(ProgressKeysOf(_mode).levelIndex, 0);
}

void GameController::SetLevelIndex(int32_t value) {
    engine::Preferences::SetInt(ProgressKeysOf(_mode).levelIndex, value);
}

// Counts wins and does not wrap with the level index: from an empty store with 3 templates, 3 wins
// give index 0 and counter 3, shown as level 4.
int32_t GameController::LevelCounter() const {
    return engine::Preferences::GetInt(ProgressKeysOf(_mode).levelCounter, 0);
}

void GameController::SetLevelCounter(int32_t value) {
    engine::Preferences::SetInt(ProgressKeysOf(_mode).levelCounter, value);
}

::midges::MidgesController* GameController::MidgesController() const {
    return _midgesController.Get();
}

void GameController::EnterStart() {
    if (_levels.empty()) {
        engine::Log::Error("GameController: '{}' has no level templates in _levels; no level is built",
                           GetObject().Name());
    } else {
        const int32_t index = PlayableLevelIndex();
        // KeepBestSwarm names its record by this index, so the record belongs to the template
        // chosen here whatever the stored index becomes.
        _levelIndex = index;
        engine::SceneObject* level =
            _levels[static_cast<std::size_t>(index)].Get(GetObject().GetWorld().GetServices().Get<engine::Assets>());
        if (level == nullptr) {
            engine::Log::Error("GameController: level template {} of _levels is empty; no level is built",
                               index);
        } else {
            _level = &GetObject().GetWorld().Instantiate(*level);
            engine::Trace::Emit("level_built", {{"index", index}, {"name", level->Name()}});
        }
    }
    _uIController->SetLevelText(LevelCounter() + 1);
    SetGameState(GameState::TapToStart);
}

void GameController::EnterGamePlay() {
    _analyticsManager->SendLevelStartEvent(LevelCounter() + 1);
    _uIController->ActivePanel(false, UIPanels::TapToStart);
    _uIController->ActivePanel(true, UIPanels::GamePanel);
}

void GameController::EnterGameOver() {
    // Raised before the sounds, panels and store calls, so a result reported while they run is
    // already refused.
    _attemptEnded = true;
    // Read before the counter moves: a win with the counter at 4 is reported as level 5, and the
    // counter itself is 5 only afterwards.
    const int32_t level = LevelCounter() + 1;
    _uIController->ActivePanel(false, UIPanels::GamePanel);
    GameSounds::Play(_isWin ? GameSound::Win : GameSound::Lose);
    PlayHaptic(_isWin ? GameHaptic::Win : GameHaptic::Lose);
    nlohmann::json score;
    if (_isWin) {
        score = KeepBestSwarm();
        // Committed and on disk before the panel, the analytics event or anyone watching the
        // state can announce the win: a process killed after that must not replay the level.
        SetLevelIndex(LevelIndex() + 1);
        SetLevelCounter(LevelCounter() + 1);
        // Wraps after the last template: with 5 of them, winning index 4 stores 5 and then 0.
        if (LevelIndex() >= LevelCount()) SetLevelIndex(0);
        // The player won all the same: the panel shows, and a store that can save keeps trying.
        _winSaved = engine::Preferences::Save();
        if (!_winSaved) {
            engine::Log::Warning("GameController: the win of level {} was not saved", level);
        }
        ShowWinPanel();
        _analyticsManager->SendLevelCompleteEvent(level);
    } else {
        _analyticsManager->SendLevelFailEvent(level);
        _uIController->ActivePanel(true, UIPanels::LosePanel);
    }
    nlohmann::json result = {{"win", _isWin},
                             {"level", level},
                             {"nextLevelIndex", LevelIndex()},
                             {"levelCounter", LevelCounter()}};
    if (_isWin) {
        result["saved"] = _winSaved;
        result.update(score);
    }
    engine::Trace::Emit("result", result);
}

void GameController::ShowWinPanel() {
    if (_winPanelDelay <= 0.0f) {
        _uIController->ActivePanel(true, UIPanels::WinPanel);
        return;
    }
    engine::DelayedCall(_winPanelDelay, [this] {
        _uIController->ActivePanel(true, UIPanels::WinPanel);
    }).SetTarget(engine::Ref<engine::Object>(this));
}

// Expects a non-empty _levels, which EnterStart checks first; otherwise the fallback 0 would be no
// index either.
int32_t GameController::PlayableLevelIndex() {
    const int32_t stored = LevelIndex();
    if (stored >= 0 && stored < LevelCount()) return stored;
    // A shortened list or a damaged store: start the cycle again rather than fail.
    engine::Log::Warning(
        "GameController: stored {} {} is not an index of the {} level templates; playing 0",
        ProgressKeysOf(_mode).levelIndex, stored, LevelCount());
    // Written back so that a win counts on from the level really played: a stored 7 with 5
    // templates becomes 0 here and 1 after the win, where 7 would become 8 and wrap to 0 again.
    SetLevelIndex(0);
    return 0;
}

nlohmann::json GameController::KeepBestSwarm() {
    const ISwarm* swarm = ISwarm::Of(GetObject().GetWorld());
    const int32_t count = swarm != nullptr ? swarm->Count() : 0;
    const std::string key = ProgressKeysOf(_mode).BestSwarmOf(_levelIndex);
    const int32_t before = engine::Preferences::GetInt(key, 0);
    // A tie is no new best: with 40 stored, 55 replaces it and 40 leaves it. A missing record
    // reads as 0, so an empty swarm sets none.
    const bool newBest = count > before;
    // Written before the win's commit, so the record and the progress reach the disk together.
    if (newBest) engine::Preferences::SetInt(key, count);
    const int32_t best = newBest ? count : before;
    // As the swarm's own counter shows it: thousands of midges, single bugs.
    const auto shown = [this](int32_t n) { return _mode == GameMode::Bugs ? fmt::format("{}", n) : fmt::format("{}K", n); };
    _uIController->SetWinScore(shown(count), shown(best), newBest);
    return {{"swarm", count}, {"best", best}, {"newBest", newBest}};
}

// _isWin is still the first result here, as both callers return before it can change.
void GameController::WarnAttemptOver() const {
    engine::Log::Warning("GameController: the attempt has already ended ({}); a second GameOver is ignored",
                         _isWin ? "won" : "lost");
}

}  // namespace midges
