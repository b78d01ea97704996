#pragma once
// Game time: scaled and unscaled time and frame time, the time scale (0 stops scaled time),
// the fixed physics step of 0.02 s of scaled time, the frame count and the target frame rate.

#include <algorithm>

namespace engine {

class Clock {
public:
    static constexpr float kFixedDeltaTime = 0.02f;
    // A frame longer than this (a stall, a debugger) advances game time by this much only.
    static constexpr float kMaximumDeltaTime = 1.0f / 3.0f;

    void BeginFrame(float unscaledDeltaTime);
    // True while another fixed step is due this frame; advances fixed time by one step.
    bool TakeFixedStep();
    void EndFixedSteps() { _inFixedStep = false; }

    // Inside physics-step call-ins the frame time reads as the fixed step, as callers expect.
    float DeltaTime() const { return _inFixedStep ? kFixedDeltaTime : _deltaTime; }
    float UnscaledDeltaTime() const { return _unscaledDeltaTime; }
    float Time() const { return static_cast<float>(_time); }
    float UnscaledTime() const { return static_cast<float>(_unscaledTime); }
    float FixedTime() const { return static_cast<float>(_fixedTime); }
    float TimeScale() const { return _timeScale; }
    void SetTimeScale(float scale) { _timeScale = std::max(0.0f, scale); }
    int FrameCount() const { return _frameCount; }
    int TargetFrameRate() const { return _targetFrameRate; }
    void SetTargetFrameRate(int rate) { _targetFrameRate = rate; }

private:
    float _deltaTime = 0;
    float _unscaledDeltaTime = 0;
    // Sums of many small steps: kept in double so long runs do not drift.
    double _time = 0;
    double _unscaledTime = 0;
    double _fixedTime = 0;
    float _timeScale = 1;
    int _frameCount = 0;
    int _targetFrameRate = -1;
    bool _inFixedStep = false;
};

}  // namespace engine
