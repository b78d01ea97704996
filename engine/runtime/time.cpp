/*
 * Static shortcuts to the current runtime's clock, fetched anew on every call so that no reference
 * outlives a runtime torn down between tests.
 */
#include "engine/runtime/time.h"

#include "engine/runtime/runtime.h"
#include "engine/time/clock.h"

namespace engine {
namespace {
Clock& RunningClock() { return Runtime::Current().GetClock(); }
}  // namespace

float Time::DeltaTime() { return RunningClock().DeltaTime(); }
float Time::UnscaledDeltaTime() { return RunningClock().UnscaledDeltaTime(); }
float Time::Now() { return RunningClock().Time(); }
float Time::UnscaledTime() { return RunningClock().UnscaledTime(); }
// The one reading that needs no runtime: the step is a constant of Clock, so SetTimeScale leaves
// it unchanged.
float Time::FixedDeltaTime() { return Clock::kFixedDeltaTime; }
float Time::TimeScale() { return RunningClock().TimeScale(); }
void Time::SetTimeScale(float scale) { RunningClock().SetTimeScale(scale); }
int Time::FrameCount() { return RunningClock().FrameCount(); }
int Time::TargetFrameRate() { return RunningClock().TargetFrameRate(); }
void Time::SetTargetFrameRate(int rate) { RunningClock().SetTargetFrameRate(rate); }

}  // namespace engine
