#pragma once
// What the app's lifecycle and the back key do to a running game, as a phone app behaves, on
// every host: leaving (focus lost, minimised, hidden, sent to the background) pauses the game
// through the time manager, so everything that listens to its pause pauses too, and saves the
// preferences before the frame goes on. During play leaving shows the pause screen
// (game/flow/pause_screen.h), which only the player ends, so coming back finds the game paused
// on it; elsewhere coming back resumes what leaving paused. Escape or back goes to the pause
// screen: during play it pauses, on the pause screen it resumes, anywhere else it asks before
// quitting and a second one quits; without a game scene it quits. The frame loop
// (app/frame_loop.h) hands it every event the runtime takes; each leaving, return and back key
// is written to the trace.

#include "engine/platform/platform_event.h"

namespace engine {
class Runtime;
}

namespace midges_app {

class Lifecycle {
public:
    void Handle(const engine::PlatformEvent& event, engine::Runtime& runtime);

private:
    void Leave(engine::Runtime& runtime);
    void Return(engine::Runtime& runtime);
    static void Back(engine::KeyCode key, engine::Runtime& runtime);

    bool _pausedByLeaving = false;
};

}  // namespace midges_app
