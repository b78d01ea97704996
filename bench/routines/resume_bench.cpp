// Resuming 10,000 routines that each wait for the next frame, against calling 10,000
// std::function<void()>s that do the same work. Both sides run in the same benchmark, frame for
// frame, and the ratio of their times is reported as the `ratio` counter (target: <= 2).

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdint>
#include <functional>
#include <vector>

#include "engine/core/handle.h"
#include "engine/routines/waits.h"

namespace {

constexpr int kCount = 10000;

class BenchOwner : public engine::Object {
public:
    BenchOwner() { engine::Lifetimes::Bind(*this, &_generation); }

private:
    uint32_t _generation = 1;
};

// Counts before it waits, so a routine has already counted once by the time it first suspends. The
// loop has no exit: the routine stays suspended between frames until it is destroyed.
engine::Routine Tick(int& counter) {
    for (;;) {
        ++counter;
        co_await engine::NextFrame();
    }
}

double Seconds(std::chrono::steady_clock::duration duration) {
    return std::chrono::duration<double>(duration).count();
}

void BM_ResumeNextFrameVsStdFunction(benchmark::State& state) {
    // The owner and the counters are declared before the routines and functions that refer to
    // them, so they are destroyed after them.
    BenchOwner owner;
    std::vector<int> routineCounters(kCount);
    std::vector<int> functionCounters(kCount);
    engine::Routines routines;
    for (int& counter : routineCounters) routines.Start({owner, &owner}, Tick(counter));
    std::vector<std::function<void()>> functions;
    functions.reserve(kCount);
    for (int& counter : functionCounters) functions.emplace_back([&counter] { ++counter; });

    using Clock = std::chrono::steady_clock;
    Clock::duration routineTime{};
    Clock::duration functionTime{};
    float time = 0.0f;
    for (auto _ : state) {
        const auto start = Clock::now();
        // Both calls are inside the timed span, so the routine side pays for starting the frame as
        // well as for the resumes.
        routines.BeginFrame(time, time);
        routines.ResumeFramePhase();
        const auto middle = Clock::now();
        for (const std::function<void()>& function : functions) function();
        const auto end = Clock::now();
        benchmark::ClobberMemory();
        routineTime += middle - start;
        functionTime += end - middle;
        time += 1.0f / 60.0f;
    }
    // Start has already run each routine to its first wait, which gives the routine side one extra
    // count: after 100 iterations the counters are 101 and 100.
    if (routineCounters.back() != functionCounters.back() + 1)
        state.SkipWithError("the two sides did different work");

    const double frames = static_cast<double>(state.iterations());
    // Nanoseconds for a single resume: 0.02 s over 100 frames gives 0.02 * 1e9 / (100 * 10000) =
    // 20.
    state.counters["routine_ns"] = Seconds(routineTime) * 1e9 / (frames * kCount);
    state.counters["function_ns"] = Seconds(functionTime) * 1e9 / (frames * kCount);
    state.counters["ratio"] = Seconds(routineTime) / Seconds(functionTime);
}
BENCHMARK(BM_ResumeNextFrameVsStdFunction);

}  // namespace

BENCHMARK_MAIN();
