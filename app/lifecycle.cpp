/*
 * Turns platform events into pausing, resuming, saving and quitting. Handle routes an event to
 * Leave, Return or Back; Leave and Return share a flag that tells whether this code itself stopped
 * the time manager, so that coming back undoes that pause and no other. Where a pause screen
 * exists it is asked first, with the time manager or the runtime as the fallback.
 */
#include "app/lifecycle.h"

#include "engine/core/trace_writer.h"
#include "engine/runtime/runtime.h"
#include "framework/time/time_manager.h"
#include "game/flow/pause_screen.h"

namespace midges_app {
namespace {

bool IsPaused() {
    const tarnel::ITimeManager* time = tarnel::TimeManager::Instance();
    return time != nullptr && time->IsPaused();
}

void SetPaused(bool paused) {
    if (tarnel::ITimeManager* time = tarnel::TimeManager::Instance()) time->SetIsPaused(paused);
}

const char* NameOf(midges::PauseScreen::BackAction action) {
    using Action = midges::PauseScreen::BackAction;
    switch (action) {
        case Action::Pause: return "pause";
        case Action::Resume: return "resume";
        case Action::AskQuit: return "ask_quit";
        case Action::Quit: return "quit";
    }
    return "none";
}

}  // namespace

void Lifecycle::Handle(const engine::PlatformEvent& event, engine::Runtime& runtime) {
    using Kind = engine::PlatformEvent::Kind;
    switch (event.kind) {
        case Kind::FocusLost: Leave(runtime); break;
        case Kind::FocusGained: Return(runtime); break;
        case Kind::KeyDown:
            if (event.key == engine::KeyCode::Escape || event.key == engine::KeyCode::Back) Back(event.key, runtime);
            break;
        default: break;
    }
}

void Lifecycle::Leave(engine::Runtime& runtime) {
    const bool wasPaused = IsPaused();
    if (midges::PauseScreen* screen = midges::PauseScreen::Instance()) screen->Pause();
    // Reached with time still running only if no screen took the pause. A game that was paused
    // before leaving skips this, so the flag stays unset and Return won't resume it.
    if (!IsPaused() && tarnel::TimeManager::Instance() != nullptr) {
        SetPaused(true);
        _pausedByLeaving = true;
    }
    // The system may end an app in the background without a word: what it saved is all it keeps.
    const bool saved = runtime.SavePreferences();
    // `paused` reports a change, not a state: a game already paused before leaving gives false.
    runtime.GetTrace().Emit("app_left", {{"paused", !wasPaused && IsPaused()}, {"saved", saved}});
}

void Lifecycle::Return(engine::Runtime& runtime) {
    const midges::PauseScreen* screen = midges::PauseScreen::Instance();
    // The pause screen, or the question before quitting, holds until the player ends it.
    const bool resumed = _pausedByLeaving && (screen == nullptr || !screen->HoldsPause());
    // Cleared even when the screen keeps its pause, so a later focus gain can't lift a pause the
    // player is holding.
    _pausedByLeaving = false;
    if (resumed) SetPaused(false);
    runtime.GetTrace().Emit("app_returned", {{"resumed", resumed}});
}

void Lifecycle::Back(engine::KeyCode key, engine::Runtime& runtime) {
    // Matches the branch without a pause screen; otherwise the screen's answer replaces it.
    const char* action = "quit";
    if (midges::PauseScreen* screen = midges::PauseScreen::Instance()) {
        action = NameOf(screen->Back());
    } else {
        runtime.Quit();
    }
    runtime.GetTrace().Emit("back_key",
                            {{"key", key == engine::KeyCode::Back ? "Back" : "Escape"}, {"action", action}});
}

}  // namespace midges_app
