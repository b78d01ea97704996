#pragma once
// Drives a Routines service through simulated frames, and records where routines were when
// something happened, as (frame, phase) moments.

#include <cstdint>
#include <ostream>
#include <string>

#include "engine/core/handle.h"
#include "engine/routines/waits.h"

namespace engine::testing {

// An object whose death the test decides.
class TestOwner : public Object {
public:
    TestOwner() { Lifetimes::Bind(*this, &_generation); }
    void Die() { ++_generation; }
    std::string Describe() const override { return "the test owner"; }
    RoutineOwner Owner() { return {*this, this}; }

private:
    uint32_t _generation = 1;
};

// None: between the phases (call-ins of the frame, or set-up before frame 1).
enum class Phase { None, Routine, EndOfFrame };

struct Moment {
    int frame = 0;
    Phase phase = Phase::None;
    friend bool operator==(const Moment&, const Moment&) = default;
    friend std::ostream& operator<<(std::ostream& out, const Moment& moment) {
        const char* names[] = {"between phases", "routine phase", "end-of-frame phase"};
        return out << "frame " << moment.frame << ", " << names[static_cast<int>(moment.phase)];
    }
};

// Frame 1 starts at time 0; each frame adds `frameTime` of unscaled time and `frameTime * timeScale`
// of scaled time.
class FrameDriver {
public:
    static constexpr float frameTime = 0.25f;  // exact in binary, so time comparisons are exact too
    float timeScale = 1.0f;
    Routines routines;

    void BeginFrame() {
        if (_frame > 0) {
            _unscaled += frameTime;
            _scaled += frameTime * timeScale;
        }
        ++_frame;
        routines.BeginFrame(_scaled, _unscaled);
    }
    void RoutinePhase() {
        _phase = Phase::Routine;
        routines.ResumeFramePhase();
        _phase = Phase::None;
    }
    void EndOfFramePhase() {
        _phase = Phase::EndOfFrame;
        routines.ResumeEndOfFramePhase();
        _phase = Phase::None;
    }
    void RunFrame() {
        BeginFrame();
        RoutinePhase();
        EndOfFramePhase();
    }
    void RunFrames(int count) {
        for (int i = 0; i < count; ++i) RunFrame();
    }

    Moment Now() const { return {_frame, _phase}; }

private:
    int _frame = 0;
    Phase _phase = Phase::None;
    float _scaled = 0.0f;
    float _unscaled = 0.0f;
};

// Counts its destructions: a local of this type shows when a routine frame is destroyed.
struct DestructionProbe {
    int* destroyed;
    ~DestructionProbe() { ++*destroyed; }
};

}  // namespace engine::testing
