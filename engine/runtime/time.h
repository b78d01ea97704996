#pragma once
// The running runtime's clock, for code that holds no world. Inline: components read the frame
// time through it thousands of times a frame.

#include "engine/runtime/runtime.h"

namespace engine {

class Time {
public:
    static float DeltaTime() { return Runtime::Current().GetClock().DeltaTime(); }
    static float UnscaledDeltaTime() { return Runtime::Current().GetClock().UnscaledDeltaTime(); }
    static float Now() { return Runtime::Current().GetClock().Time(); }  // scaled seconds since start
    static float UnscaledTime() { return Runtime::Current().GetClock().UnscaledTime(); }
    static float FixedDeltaTime() { return Clock::kFixedDeltaTime; }
    static float TimeScale() { return Runtime::Current().GetClock().TimeScale(); }
    static void SetTimeScale(float scale) { Runtime::Current().GetClock().SetTimeScale(scale); }
    static int FrameCount() { return Runtime::Current().GetClock().FrameCount(); }
    static int TargetFrameRate() { return Runtime::Current().GetClock().TargetFrameRate(); }
    static void SetTargetFrameRate(int rate) { Runtime::Current().GetClock().SetTargetFrameRate(rate); }
};

}  // namespace engine
