/*
 * Keeps a remembered scale beside the engine's live one, so a scale set during a pause takes
 * effect on resume.
 */
#include "framework/time/time_manager.h"

#include "engine/runtime/time.h"
#include "engine/runtime/trace.h"
#include "engine/scene/world.h"

namespace tarnel {

void TimeManager::Awake() {
    if (!Claim({.refuse = engine::ClaimRules::Refuse::WhileClaimed, .removal = engine::ClaimRules::Removal::DestroyImmediate})) return;
    _lastTimeScale = engine::Time::TimeScale();
    // A scale already at 0 counts as paused; resuming then restores 0 until SetTimescale gives
    // another.
    _isPaused = _lastTimeScale == 0.0f;
}

float TimeManager::Timescale() const {
    return engine::Time::TimeScale();
}

void TimeManager::SetTimescale(float timescale) {
    // Paused at 1, SetTimescale(2) leaves the engine at 0; SetIsPaused(false) then applies 2.
    if (!_isPaused) engine::Time::SetTimeScale(timescale);
    _lastTimeScale = timescale;
    engine::Trace::Emit("timescale_changed", {{"timescale", timescale}, {"paused", _isPaused}});
    _onTimescaleChangedEvent.Invoke(timescale);
}

void TimeManager::SetIsPaused(bool paused) {
    _isPaused = paused;
    engine::Time::SetTimeScale(paused ? 0.0f : _lastTimeScale);
    engine::Trace::Emit("pause_changed", {{"paused", paused}});
    _onPauseEvent.Invoke(paused);
}

}  // namespace tarnel
