/*
 * Runs a game frame by frame between Begin and End, with an optional driver acting before each
 * frame and the lifecycle hearing platform events through the listener set in Begin. The runtime
 * pointer doubles as the running flag: Step and End do nothing while it is null, and
 * OnPlatformEvent relies on it being set.
 */
#include "app/frame_loop.h"

#include "engine/runtime/runtime.h"
#include "engine/time/clock.h"

namespace midges_app {

void FrameLoop::Begin(engine::Runtime& runtime, FrameDriver* driver, FinishedDriver finished) {
    StopListening();
    _runtime = &runtime;
    _driver = driver;
    _finished = finished;
    runtime.SetEventListener(this);
}

bool FrameLoop::Step(const std::function<float()>& frameTime) {
    if (_runtime == nullptr || _runtime->QuitRequested()) return false;
    if (_driver != nullptr) {
        if (!_driver->Finished()) _driver->BeforeFrame(*_runtime, _runtime->GetClock().FrameCount() + 1);
        // Asked again because BeforeFrame may have finished the driver. Under EndsRun the pointer
        // stays, so End still calls AfterRun; under LetGo it is cleared here, so AfterRun is not
        // called twice.
        if (_driver->Finished()) {
            if (_finished == FinishedDriver::EndsRun) return false;
            _driver->AfterRun(*_runtime);
            _driver = nullptr;
        }
    }
    _runtime->Frame(frameTime());
    return true;
}

void FrameLoop::End() {
    // Copied first, since StopListening clears both.
    engine::Runtime* runtime = _runtime;
    FrameDriver* driver = _driver;
    StopListening();
    if (runtime == nullptr) return;
    if (driver != nullptr) driver->AfterRun(*runtime);
    runtime->SavePreferences();
}

void FrameLoop::Run(engine::Runtime& runtime, std::optional<int> frameCap, FrameDriver* driver,
                    const std::function<float()>& frameTime) {
    Begin(runtime, driver);
    try {
        for (int i = 0; (!frameCap || i < *frameCap) && Step(frameTime); ++i) {
        }
    } catch (...) {
        // A frame that throws skips End, so neither AfterRun nor the saving of preferences
        // happens.
        StopListening();
        throw;
    }
    End();
}

void FrameLoop::OnPlatformEvent(const engine::PlatformEvent& event) { _lifecycle.Handle(event, *_runtime); }

void FrameLoop::StopListening() {
    if (_runtime != nullptr) _runtime->SetEventListener(nullptr);
    _runtime = nullptr;
    _driver = nullptr;
}

}  // namespace midges_app
