#pragma once
// The loop every host runs its frames in. While it runs, the app's lifecycle (app/lifecycle.h)
// hears every event the runtime takes, whoever pushed or polled it: the window, the page, a
// driver, a test or the host itself. A host hands the lifecycle a plain platform event and
// nothing more.
//
// A host that blocks runs Run; one that must return between frames (the browser's) calls
// Begin, then Step once per frame until it says the run is over, then End.

#include <functional>
#include <optional>

#include "app/frame_driver.h"
#include "app/lifecycle.h"
#include "engine/platform/platform_event.h"

namespace engine {
class Runtime;
}

namespace midges_app {

class FrameLoop final : engine::PlatformEventListener {
public:
    // What a driver that has finished does to the run: ends it, or is let go (its AfterRun)
    // while the frames go on, as a page plays on after the stand-in.
    enum class FinishedDriver { EndsRun, LetGo };

    FrameLoop() = default;
    FrameLoop(const FrameLoop&) = delete;
    FrameLoop& operator=(const FrameLoop&) = delete;

    // Until End, the lifecycle hears the runtime's events; the driver, if any, acts before each
    // frame.
    void Begin(engine::Runtime& runtime, FrameDriver* driver,
               FinishedDriver finished = FinishedDriver::EndsRun);
    // Runs one frame lasting `frameTime()` seconds (asked only when a frame runs); false, running
    // none, once the run is over: the runtime asked to quit, or the driver has finished and that
    // ends the run.
    bool Step(const std::function<float()>& frameTime);
    // The driver's AfterRun, unless it was let go, then the preferences saved: closing keeps what
    // was played.
    void End();
    // Between Begin and End.
    bool Running() const { return _runtime != nullptr; }

    // Begin, Step until the run is over or `frameCap` frames have run, End.
    void Run(engine::Runtime& runtime, std::optional<int> frameCap, FrameDriver* driver,
             const std::function<float()>& frameTime);

private:
    void OnPlatformEvent(const engine::PlatformEvent& event) override;
    void StopListening();

    // Outlives a run: a pause the player asked for holds into the next one.
    Lifecycle _lifecycle;
    engine::Runtime* _runtime = nullptr;  // between Begin and End
    FrameDriver* _driver = nullptr;
    FinishedDriver _finished = FinishedDriver::EndsRun;
};

}  // namespace midges_app
