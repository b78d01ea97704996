#include "app/lifecycle.h"

#include "engine/core/trace_writer.h"
#include "engine/runtime/runtime.h"
#include "framework/time/time_manager.h"
#include "game/flow/game_controller.h"

namespace midges_app {

void Lifecycle::Handle(const engine::PlatformEvent& event, engine::Runtime& runtime) {
    using Kind = engine::PlatformEvent::Kind;
    switch (event.kind) {
        case Kind::FocusLost: Leave(runtime); break;
        case Kind::FocusGained: Return(runtime); break;
        case Kind::KeyDown:
            if (event.key == engine::KeyCode::Escape || event.key == engine::KeyCode::Back) Back(event.key, runtime);
            break;
        case Kind::PointerDown:
            if (_pausedByBack) {
                _pausedByBack = false;
                Resume();
            }
            break;
        default: break;
    }
}

bool Lifecycle::Pause() {
    tarnel::ITimeManager* time = tarnel::TimeManager::Instance();
    if (time == nullptr || time->IsPaused()) return false;
    time->SetIsPaused(true);
    return true;
}

void Lifecycle::Resume() {
    if (tarnel::ITimeManager* time = tarnel::TimeManager::Instance()) time->SetIsPaused(false);
}

void Lifecycle::Leave(engine::Runtime& runtime) {
    const bool paused = Pause();
    _pausedByLeaving = paused || _pausedByLeaving;
    // The system may end an app in the background without a word: what it saved is all it keeps.
    const bool saved = runtime.SavePreferences();
    runtime.GetTrace().Emit("app_left", {{"paused", paused}, {"saved", saved}});
}

void Lifecycle::Return(engine::Runtime& runtime) {
    // Paused by the back key as well: it stays paused until the player resumes.
    const bool resumed = _pausedByLeaving && !_pausedByBack;
    _pausedByLeaving = false;
    if (resumed) Resume();
    runtime.GetTrace().Emit("app_returned", {{"resumed", resumed}});
}

void Lifecycle::Back(engine::KeyCode key, engine::Runtime& runtime) {
    const midges::GameController* game = midges::GameController::Instance();
    const char* action = "quit";
    if (game == nullptr || game->GameState() != midges::GameState::GamePlay) {
        runtime.Quit();
    } else if (_pausedByBack) {
        _pausedByBack = false;
        action = _pausedByLeaving ? "none" : "resume";
        if (!_pausedByLeaving) Resume();
    } else {
        _pausedByBack = Pause();
        action = _pausedByBack ? "pause" : "none";
    }
    runtime.GetTrace().Emit("back_key",
                            {{"key", key == engine::KeyCode::Back ? "Back" : "Escape"}, {"action", action}});
}

}  // namespace midges_app
