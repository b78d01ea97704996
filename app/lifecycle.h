#pragma once
// What a window's lifecycle and back key do to a running game, as a phone app behaves: leaving
// (focus lost, minimised, sent to the background) pauses the game through the time manager,
// so everything that listens to its pause pauses too, and saves the preferences before it
// returns; coming back resumes what leaving paused. Escape or back pauses during play (again,
// or a touch, resumes) and quits anywhere else.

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
    void Return();
    void Back(engine::Runtime& runtime);
    // Pauses unless already paused; true when it did.
    static bool Pause();
    static void Resume();

    bool _pausedByLeaving = false;
    bool _pausedByBack = false;
};

}  // namespace midges_app
