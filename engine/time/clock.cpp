#include "engine/time/clock.h"

#include "engine/runtime/runtime.h"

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

float Time::DeltaTime() { return Runtime::Current().GetClock().DeltaTime(); }
float Time::UnscaledDeltaTime() { return Runtime::Current().GetClock().UnscaledDeltaTime(); }
float Time::Now() { return Runtime::Current().GetClock().Time(); }
float Time::UnscaledTime() { return Runtime::Current().GetClock().UnscaledTime(); }
float Time::TimeScale() { return Runtime::Current().GetClock().TimeScale(); }
void Time::SetTimeScale(float scale) { Runtime::Current().GetClock().SetTimeScale(scale); }
int Time::FrameCount() { return Runtime::Current().GetClock().FrameCount(); }
int Time::TargetFrameRate() { return Runtime::Current().GetClock().TargetFrameRate(); }
void Time::SetTargetFrameRate(int rate) { Runtime::Current().GetClock().SetTargetFrameRate(rate); }

}  // namespace engine
