#include "engine/time/clock.h"

namespace engine {

void Clock::BeginFrame(float unscaledDeltaTime) {
    _unscaledDeltaTime = std::clamp(unscaledDeltaTime, 0.0f, kMaximumDeltaTime);
    _deltaTime = _unscaledDeltaTime * _timeScale;
    _unscaledTime += _unscaledDeltaTime;
    _time += _deltaTime;
    ++_frameCount;
}

bool Clock::TakeFixedStep() {
    // A small tolerance keeps float drift from dropping a step that is due.
    if (_fixedTime + kFixedDeltaTime > _time + 1e-6) {
        _inFixedStep = false;
        return false;
    }
    _fixedTime += kFixedDeltaTime;
    _inFixedStep = true;
    return true;
}

}  // namespace engine
