#include "app/lifecycle.h"

#include "engine/runtime/runtime.h"
#include "framework/time/time_manager.h"
#include "game/flow/game_controller.h"

namespace midges_app {

void Lifecycle::Handle(const engine::PlatformEvent& event, engine::Runtime& runtime) {
    using Kind = engine::PlatformEvent::Kind;
    switch (event.kind) {
        case Kind::FocusLost: Leave(runtime); break;
        case Kind::FocusGained: Return(); break;
        case Kind::KeyDown:
            if (event.key == engine::KeyCode::Escape || event.key == engine::KeyCode::Back) Back(runtime);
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
    _pausedByLeaving = Pause() || _pausedByLeaving;
    // The system may end an app in the background without a word: what it saved is all it keeps.
    runtime.SavePreferences();
}

void Lifecycle::Return() {
    if (!_pausedByLeaving) return;
    _pausedByLeaving = false;
    // Paused by the back key as well: it stays paused until the player resumes.
    if (!_pausedByBack) Resume();
}

void Lifecycle::Back(engine::Runtime& runtime) {
    const midges::GameController* game = midges::GameController::Instance();
    if (game == nullptr || game->GameState() != midges::GameState::GamePlay) {
        runtime.Quit();
        return;
    }
    if (_pausedByBack) {
        _pausedByBack = false;
        if (!_pausedByLeaving) Resume();
    } else {
        _pausedByBack = Pause();
    }
}

}  // namespace midges_app
