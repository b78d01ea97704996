/*
 * Shows and hides two panels and stops or restarts game time with them. The panels' own active
 * flags are the record of what is up, and the calls that show or hide them test those flags first.
 * Showing pauses at once, whereas hiding only leaves a request that LateUpdate carries out.
 */
#include "game/flow/pause_screen.h"

#include "engine/runtime/runtime.h"
#include "engine/runtime/trace.h"
#include "framework/time/time_manager.h"
#include "game/flow/game_controller.h"

namespace midges {
namespace {

void SetPaused(bool paused) {
    tarnel::ITimeManager* time = tarnel::TimeManager::Instance();
    if (time != nullptr && time->IsPaused() != paused) time->SetIsPaused(paused);
}

bool Shows(const engine::Ref<engine::SceneObject>& panel) {
    const engine::SceneObject* object = panel.Get();
    return object != nullptr && object->ActiveSelf();
}

}  // namespace

void PauseScreen::Describe(engine::TypeBuilder<PauseScreen>& type) {
    type.Field("_pausePanel", &PauseScreen::_pausePanel).Field("_quitPanel", &PauseScreen::_quitPanel);
    type.Operation("Pause", &PauseScreen::Pause)
        .Operation("Resume", &PauseScreen::Resume)
        .Operation("Restart", &PauseScreen::Restart)
        .Operation("AskQuit", &PauseScreen::AskQuit)
        .Operation("CancelQuit", &PauseScreen::CancelQuit)
        .Operation("Quit", &PauseScreen::Quit);
}

void PauseScreen::Awake() {
    Claim({.refuse = engine::ClaimRules::Refuse::Never, .keepAcrossScenes = false});
}

void PauseScreen::LateUpdate() {
    if (!_resumeAfterUpdates) return;
    _resumeAfterUpdates = false;
    SetPaused(false);
}

void PauseScreen::OnDestroy() {
    // Restart hides the panel before its scene load, so a resume still waiting for LateUpdate
    // counts as well as a visible panel.
    if (HoldsPause() || _resumeAfterUpdates) SetPaused(false);
}

void PauseScreen::Pause() {
    if (!IsPaused() && InPlay()) Show(_pausePanel, "paused", true);
}

void PauseScreen::Resume() {
    if (IsPaused()) Show(_pausePanel, "paused", false);
}

void PauseScreen::Restart() {
    Resume();
    if (GameController* game = GameController::Instance()) game->RestartScene();
}

void PauseScreen::AskQuit() {
    if (!HoldsPause()) Show(_quitPanel, "quit", true);
}

void PauseScreen::CancelQuit() {
    if (IsAskingToQuit()) Show(_quitPanel, "quit", false);
}

void PauseScreen::Quit() {
    engine::Application::Quit();
}

PauseScreen::BackAction PauseScreen::Back() {
    // Tested before InPlay because a paused game is still in the GamePlay state; the other way
    // round a press could not resume it.
    if (IsPaused()) {
        Resume();
        return BackAction::Resume;
    }
    if (IsAskingToQuit()) {
        Quit();
        return BackAction::Quit;
    }
    if (InPlay()) {
        Pause();
        return BackAction::Pause;
    }
    AskQuit();
    return BackAction::AskQuit;
}

bool PauseScreen::InPlay() {
    const GameController* game = GameController::Instance();
    // Without a controller there is no play, so Back asks to quit instead of pausing.
    return game != nullptr && game->GameState() == GameState::GamePlay;
}

bool PauseScreen::IsPaused() const {
    return Shows(_pausePanel);
}

bool PauseScreen::IsAskingToQuit() const {
    return Shows(_quitPanel);
}

void PauseScreen::Show(engine::Ref<engine::SceneObject>& panel, const char* screen, bool shown) {
    if (engine::SceneObject* object = panel.Get()) object->SetActive(shown);
    // Showing a panel also cancels a resume left by a hide earlier in the same frame, which
    // LateUpdate would otherwise carry out under the new panel.
    _resumeAfterUpdates = !shown;
    if (shown) SetPaused(true);
    engine::Trace::Emit("pause_screen", {{"screen", screen}, {"shown", shown}});
}

}  // namespace midges
