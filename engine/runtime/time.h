#pragma once
// The running runtime's clock, for code that holds no world.

namespace engine {

class Time {
public:
    static float DeltaTime();
    static float UnscaledDeltaTime();
    static float Now();  // scaled seconds since start
    static float UnscaledTime();
    static float FixedDeltaTime();
    static float TimeScale();
    static void SetTimeScale(float scale);
    static int FrameCount();
    static int TargetFrameRate();
    static void SetTargetFrameRate(int rate);
};

}  // namespace engine
