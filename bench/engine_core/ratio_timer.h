#pragma once
// Times two sides of a comparison in alternation within one benchmark run, so that the load
// of the machine falls on both alike, and reports their ratio.

#include <benchmark/benchmark.h>

#include <chrono>

namespace bench_support {

class RatioTimer {
public:
    template <class F>
    void Measured(F&& work) {
        _measured += Time(work);
    }
    template <class F>
    void Baseline(F&& work) {
        _baseline += Time(work);
    }
    // Adds "<name>_ns" counters per unit of work and the ratio measured / baseline.
    void Report(benchmark::State& state, double unitsPerSide) const {
        const double runs = static_cast<double>(state.iterations()) * unitsPerSide;
        state.counters["measured_ns"] = _measured / runs;
        state.counters["baseline_ns"] = _baseline / runs;
        state.counters["ratio"] = _measured / _baseline;
    }

private:
    template <class F>
    static double Time(F& work) {
        const auto start = std::chrono::steady_clock::now();
        work();
        return std::chrono::duration<double, std::nano>(std::chrono::steady_clock::now() - start).count();
    }

    double _measured = 0;
    double _baseline = 0;
};

}  // namespace bench_support
