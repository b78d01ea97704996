// Tween service costs: the per-frame Update of 64,000 running float tweens against a hand-written
// loop doing the same ease and lerp over structure-of-arrays data, and the heap allocations made by
// starting tweens once the pool is warm (counted by the shared counting operator new).
// The ratio means something in an optimised build only (e.g. CMAKE_BUILD_TYPE=Release).

#include <benchmark/benchmark.h>

#include <chrono>
#include <vector>

#include "engine/runtime/tweening.h"
#include "engine/tween/tweens.h"
#include "support/allocations/counting_allocator.h"

namespace {

using engine::Ease;
using engine::LoopType;
using engine::Tweens;

constexpr int kTweenCount = 64'000;
constexpr float kFrame = 1.0f / 60.0f;

// Scattered, so that neither side can learn the ease sequence through the branch predictor.
Ease MixedEase(int i) {
    const uint32_t hash = static_cast<uint32_t>(i) * 2654435761u;
    return static_cast<Ease>((hash >> 16) % engine::kEaseCount);
}
// Durations spread over 0.5 to 2.5 s so loop ends are scattered over the frames.
float Duration(int i) {
    return 0.5f + static_cast<float>((i * 7919) % 2000) / 1000.0f;
}
float From(int i) {
    return static_cast<float>(i % 13);
}
float To(int i) {
    return static_cast<float>(i % 29) - 7.0f;
}

// The baseline: the same data the tweens carry, laid out as structure of arrays.
struct HandTweens {
    explicit HandTweens(int count) {
        for (int i = 0; i < count; ++i) {
            elapsed.push_back(0.0f);
            duration.push_back(Duration(i));
            from.push_back(From(i));
            to.push_back(To(i));
            ease.push_back(MixedEase(i));
            out.push_back(0.0f);
        }
    }
    void Update(float delta) {
        const std::size_t count = out.size();
        for (std::size_t i = 0; i < count; ++i) {
            float t = elapsed[i] + delta;
            if (t >= duration[i]) t -= duration[i];
            elapsed[i] = t;
            out[i] = from[i] + (to[i] - from[i]) * engine::Evaluate(ease[i], t / duration[i]);
        }
    }
    std::vector<float> elapsed, duration, from, to, out;
    std::vector<Ease> ease;
};

void StartRunning(Tweens& tweens, std::vector<float>& values) {
    values.assign(kTweenCount, 0.0f);
    for (int i = 0; i < kTweenCount; ++i) {
        float* value = &values[static_cast<std::size_t>(i)];
        tweens.Float(From(i), To(i), Duration(i), [value](float v) { *value = v; })
            .SetEase(MixedEase(i))
            .SetLoops(-1, LoopType::Restart);
    }
}

void BM_TweensUpdate64k(benchmark::State& state) {
    Tweens tweens;
    std::vector<float> values;
    StartRunning(tweens, values);
    for (auto _ : state) {
        tweens.Update(kFrame, kFrame);
        benchmark::DoNotOptimize(values.data());
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * kTweenCount);
}
BENCHMARK(BM_TweensUpdate64k)->Unit(benchmark::kMicrosecond);

void BM_HandLoop64k(benchmark::State& state) {
    HandTweens hand(kTweenCount);
    for (auto _ : state) {
        hand.Update(kFrame);
        benchmark::DoNotOptimize(hand.out.data());
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * kTweenCount);
}
BENCHMARK(BM_HandLoop64k)->Unit(benchmark::kMicrosecond);

// Both sides frame by frame in one run; the reported time is the tween side's.
void BM_UpdateRatioToHandLoop(benchmark::State& state) {
    using Clock = std::chrono::steady_clock;
    Tweens tweens;
    std::vector<float> values;
    StartRunning(tweens, values);
    HandTweens hand(kTweenCount);
    Clock::duration tweenTime{}, handTime{};
    for (auto _ : state) {
        const auto start = Clock::now();
        tweens.Update(kFrame, kFrame);
        benchmark::ClobberMemory();
        const auto middle = Clock::now();
        hand.Update(kFrame);
        benchmark::ClobberMemory();
        const auto end = Clock::now();
        tweenTime += middle - start;
        handTime += end - middle;
        state.SetIterationTime(std::chrono::duration<double>(middle - start).count());
    }
    benchmark::DoNotOptimize(values.data());
    benchmark::DoNotOptimize(hand.out.data());
    const double frames = static_cast<double>(state.iterations());
    state.counters["tween_ns_per_tween"] =
        std::chrono::duration<double, std::nano>(tweenTime).count() / frames / kTweenCount;
    state.counters["hand_ns_per_tween"] =
        std::chrono::duration<double, std::nano>(handTime).count() / frames / kTweenCount;
    state.counters["ratio"] =
        std::chrono::duration<double>(tweenTime).count() / std::chrono::duration<double>(handTime).count();
}
BENCHMARK(BM_UpdateRatioToHandLoop)->UseManualTime()->Unit(benchmark::kMicrosecond);

// After warm-up, starting tweens and delayed calls (with callbacks and a target) and updating
// them must not touch the heap.
void BM_StartAfterWarmUp(benchmark::State& state) {
    Tweens tweens;
    float value = 0.0f;
    int completions = 0;
    struct Prop : engine::Object {};
    uint32_t propGeneration = 1;
    Prop prop;
    engine::Lifetimes::Bind(prop, &propGeneration);
    const engine::Ref<engine::Object> target(&prop);

    auto startBatch = [&] {
        tweens.To([&value] { return value; }, [&value](float v) { value = v; }, 1.0f, 0.1f)
            .SetEase(Ease::InOutSine)
            .SetTarget(target)
            .OnUpdate([&value] { benchmark::DoNotOptimize(value); })
            .OnComplete([&completions] { ++completions; });
        tweens.DelayedCall(0.05f, [&completions] { ++completions; }).SetUpdate(true);
    };
    for (int i = 0; i < 1024; ++i) startBatch();
    while (tweens.ActiveCount() > 0) tweens.Update(kFrame, kFrame);

    const uint64_t before = allocation_support::CurrentAllocations().allocations;
    for (auto _ : state) {
        startBatch();
        tweens.Update(kFrame, kFrame);
    }
    const uint64_t allocations = allocation_support::CurrentAllocations().allocations - before;
    state.counters["allocations"] = static_cast<double>(allocations);
    state.counters["completions"] = completions;
    if (allocations != 0) state.SkipWithError("starting a warm tween allocated on the heap");
}
BENCHMARK(BM_StartAfterWarmUp);

}  // namespace

BENCHMARK_MAIN();
