#pragma once
// One attempt at one level: builds the level template at the stored level index, waits for
// the first tap, fills the HUD's progress bar during play and, when the attempt ends, shows
// the win or lose panel and reports the result to analytics; a win first advances the stored
// level and commits it durably, so that no win is announced as saved that is not. Every attempt
// is one load of the scene "Game" (or "BugGame"). The components below it see it as
// IGameController through their own world; the rest of the program through
// GameController::Instance().

#include <cstdint>
#include <nlohmann/json.hpp>
#include <vector>

#include "engine/assets/template_ref.h"
#include "engine/core/handle.h"
#include "engine/scene/component_type.h"
#include "engine/scene/single_instance.h"
#include "engine/scene/scene_object.h"
#include "game/state/game_flow.h"
#include "game/state/game_mode.h"

namespace midges {

class AnalyticsManager;
class BugController;
class MidgesController;
class UIController;

class GameController final : public engine::Component,
                             public IGameController,
                             public engine::SingleInstance<GameController, IGameController> {
public:
    static constexpr const char* kSceneName = "Game";

    static void Describe(engine::TypeBuilder<GameController>& type);

    void Awake();
    void Start();
    void Update();

    // Enters a state and runs its entry actions, also for the state already current; only a
    // second GameOver within one attempt is refused.
    void SetGameState(::midges::GameState gameState) override;
    void StartGame();
    void GameOver(bool isWin) override;
    // Loads this scene again ("Game", or "BugGame" for the bug swarm), synchronously at the end
    // of this frame.
    void RestartScene();

    ::midges::GameState GameState() const override { return _currentGameState; }
    // The progress of this scene's game mode: the bug game keeps its own keys.
    int32_t LevelIndex() const;
    void SetLevelIndex(int32_t value);
    int32_t LevelCounter() const;
    void SetLevelCounter(int32_t value);

    ::midges::MidgesController* MidgesController() const;
    // The bug swarm of a scene that has one (the scene "BugGame").
    ::midges::BugController* BugController() const { return _bugController.Get(); }
    engine::Transform* MainCameraTr() const override { return _mainCameraTr.Get(); }

    // For observers (tests, the autopilot): the result once the attempt has ended, the level
    // copy built for this attempt and the number of level templates.
    bool IsWin() const override { return _isWin; }
    // Whether the win's progress reached the disk before it was announced; false before a win.
    bool WinSaved() const { return _winSaved; }
    engine::SceneObject* Level() const { return _level.Get(); }
    int LevelCount() const { return static_cast<int>(_levels.size()); }

private:
    void EnterStart();
    void EnterGamePlay();
    void EnterGameOver();
    // After _winPanelDelay: the finish plays out first, the swarm gathering while the camera holds.
    void ShowWinPanel();
    // The stored level index, brought into the range of _levels first if it is not.
    int32_t PlayableLevelIndex();
    // Stores the swarm as the played level's best if it beats it, and shows both on the win panel.
    nlohmann::json KeepBestSwarm();
    void WarnAttemptOver() const;

    ::midges::GameState _currentGameState = ::midges::GameState::Start;
    engine::Ref<UIController> _uIController;
    engine::Ref<::midges::BugController> _bugController;
    engine::Ref<engine::Transform> _mainCameraTr;
    engine::Ref<engine::Transform> _finish;
    // Each read when it is first played: the scene's boot reads none of them.
    std::vector<engine::TemplateRef> _levels;
    engine::Ref<AnalyticsManager> _analyticsManager;
    engine::Ref<::midges::MidgesController> _midgesController;
    bool _isWin = false;
    bool _winSaved = false;
    float _winPanelDelay = 0.0f;

    bool _attemptEnded = false;
    engine::Ref<engine::SceneObject> _level;
    int32_t _levelIndex = 0;  // of the template built for this attempt
    GameMode _mode = GameMode::Midges;
};

}  // namespace midges
