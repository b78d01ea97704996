/*
 * Keeps the engine's time scale, the pause flag and the remembered scale in step. Awake takes its
 * starting state from the engine, and both setters write the state first, then trace, then invoke
 * their event, so subscribers see the new values.
 */
#include "framework/time/time_manager.h"

#include "engine/runtime/runtime.h"
#include "engine/runtime/time.h"
#include "engine/runtime/trace.h"

namespace tarnel {

void TimeManager::Awake() {
    engine::Runtime::AtTeardown(&ResetInstance);
    // The test is on the reference alone: a registered manager that died still counts.
    if (_instance.IsAssigned()) {
        engine::Runtime::Current().GetWorld().DestroyImmediate(GetObject());
        return;
    }
    _instance = this;
    engine::Runtime::Current().GetWorld().DontDestroyOnLoad(GetObject());
    _lastTimeScale = engine::Time::TimeScale();
    _isPaused = _lastTimeScale == 0.0f;
}

float TimeManager::Timescale() const {
    return engine::Time::TimeScale();
}

void TimeManager::SetTimescale(float timescale) {
    // Calling SetTimescale(2) while paused leaves the engine at 0 and stores 2, which
    // SetIsPaused(false) then applies.
    if (!_isPaused) engine::Time::SetTimeScale(timescale);
    _lastTimeScale = timescale;
    engine::Trace::Emit("timescale_changed", {{"timescale", timescale}, {"paused", _isPaused}});
    _onTimescaleChangedEvent.Invoke(timescale);
}

void TimeManager::SetIsPaused(bool paused) {
    _isPaused = paused;
    // Pausing leaves _lastTimeScale untouched, so pausing twice in a row does not lose the scale
    // to return to.
    engine::Time::SetTimeScale(paused ? 0.0f : _lastTimeScale);
    engine::Trace::Emit("pause_changed", {{"paused", paused}});
    _onPauseEvent.Invoke(paused);
}

}  // namespace tarnel
