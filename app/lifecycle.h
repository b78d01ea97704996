#pragma once
// What the app's lifecycle and the back key do to a running game, as a phone app behaves, on
// every host: leaving (focus lost, minimised, hidden, sent to the background) pauses the game
// through the time manager, so everything that listens to its pause pauses too, and saves the
// preferences before the frame goes on; coming back resumes what leaving paused. Escape or back
// pauses during play (again, or a touch, resumes) and quits anywhere else. The frame loop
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
    void Back(engine::KeyCode key, engine::Runtime& runtime);
    // Pauses unless already paused; true when it did.
    static bool Pause();
    static void Resume();

    bool _pausedByLeaving = false;
    bool _pausedByBack = false;
};

}  // namespace midges_app
