#pragma once
// The pause screen and the question before quitting, over the game scene's HUD. During play the
// pause button, Escape or back, or the app leaving show "PAUSED" and pause the game through the
// time manager: the swarm, its tweens and the game's sounds stop while the screen's buttons
// still answer. Only the player ends the pause (RESUME, RESTART, or Escape again), so an app
// that comes back finds the pause screen rather than a game running on. Outside play Escape or
// back asks "QUIT?" and holds the game still while it asks: a second one, or QUIT, quits, and
// CANCEL goes back. Each showing and hiding is written to the trace as `pause_screen`.

#include <cstdint>

#include "engine/core/handle.h"
#include "engine/scene/component_type.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/single_instance.h"

namespace midges {

class PauseScreen final : public engine::Component, public engine::SingleInstance<PauseScreen> {
public:
    // What a press of Escape or back did.
    enum class BackAction : uint8_t { Pause, Resume, AskQuit, Quit };

    static void Describe(engine::TypeBuilder<PauseScreen>& type);

    void Awake();
    void LateUpdate();
    // A scene changed under a held pause must not leave the next one frozen.
    void OnDestroy();

    // Shows the pause screen during play; outside play it does nothing.
    void Pause();
    void Resume();
    // Ends the pause and plays the level again from its start.
    void Restart();
    void AskQuit();
    void CancelQuit();
    void Quit();
    BackAction Back();

    bool IsPaused() const;
    bool IsAskingToQuit() const;
    // The pause screen or the question is up: the game stays still until the player ends it.
    bool HoldsPause() const { return IsPaused() || IsAskingToQuit(); }

private:
    static bool InPlay();
    // Shows or hides one of the two panels, and pauses or resumes the game with it.
    void Show(engine::Ref<engine::SceneObject>& panel, const char* screen, bool shown);

    engine::Ref<engine::SceneObject> _pausePanel;
    engine::Ref<engine::SceneObject> _quitPanel;
    // The game resumes after this frame's updates: the press that ended the pause must not
    // also start play on the start screen now bare under it.
    bool _resumeAfterUpdates = false;
};

}  // namespace midges
