// A pool's get + return of a pooled copy against instantiate + destroy of the same template, and
// against malloc + free of the copy's bytes (two objects, three components and the pool's element),
// measured side by side in one run. The ratios mean something in an optimised build only
// (e.g. CMAKE_BUILD_TYPE=Release): targets pool/instantiate <= 0.5 and pool/malloc <= 1.
// set_active_ns is the engine's activation and deactivation of one copy, which every get and
// return must pay: the floor of pool_ns.

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>

#include "engine/runtime/runtime.h"
#include "engine/scene/world.h"
#include "framework/pools/pool.h"
#include "framework/pools/poolable_element.h"

namespace {

class Body : public engine::Component {
public:
    static void Describe(engine::TypeBuilder<Body>& type) {
        // Only described fields are registered here; tail is an object reference rather than a
        // plain value, and MakeTemplate points it from the root at the child's transform.
        type.Field("speed", &Body::speed).Field("tail", &Body::tail).Field("index", &Body::index);
    }
    float speed = 1;
    engine::Ref<engine::Transform> tail;
    int32_t index = 0;
};

class Glow : public engine::Component {
public:
    static void Describe(engine::TypeBuilder<Glow>& type) { type.Field("tint", &Glow::tint); }
    // The count is a small visible effect, so the callback body is not empty; it is left out of
    // Describe, unlike tint.
    void OnEnable() { ++enabled; }
    engine::Color tint;
    int enabled = 0;
};

class Sensor : public engine::Component {
public:
    static void Describe(engine::TypeBuilder<Sensor>& type) { type.Field("radius", &Sensor::radius); }
    void Awake() { ++awakened; }
    float radius = 0.1f;
    int awakened = 0;
};

engine::RuntimeOptions QuietOptions() {
    engine::RuntimeOptions options;
    options.consoleLog = false;
    return options;
}

// Two objects and three components; the sizes array in the benchmark mirrors this shape, so a
// change here needs the same change there.
engine::SceneObject& MakeTemplate(engine::World& world) {
    auto& root = world.CreateTemplateObject("Stream");
    auto& child = world.CreateTemplateObject("Emitter");
    child.GetTransform().SetParent(&root.GetTransform(), false);
    root.AddComponent<Body>().tail = &child.GetTransform();
    root.AddComponent<Sensor>();
    child.AddComponent<Glow>();
    return root;
}

using Clock = std::chrono::steady_clock;
constexpr int kBatch = 256;

// Returns the time of the whole batch, not of one cycle. One pair of clock reads spans 256 calls,
// which keeps the cost of reading the clock small in the per-cycle figure.
template <class F>
Clock::duration Timed(F&& cycle) {
    const auto start = Clock::now();
    for (int i = 0; i < kBatch; ++i) cycle();
    return Clock::now() - start;
}

void BM_PoolAgainstInstantiateAndMalloc(benchmark::State& state) {
    engine::Runtime runtime(QuietOptions());
    engine::World& world = runtime.GetWorld();
    engine::SceneObject& prototype = MakeTemplate(world);
    tarnel::Pool& pool = tarnel::Pool::Create(prototype, 8);
    // One entry per block: the root, the child, their three components and the pool's element.
    // sizeof covers the objects themselves, not memory their members may hold elsewhere.
    const std::size_t sizes[] = {sizeof(engine::SceneObject),
                                 sizeof(engine::SceneObject),
                                 sizeof(Body),
                                 sizeof(Sensor),
                                 sizeof(Glow),
                                 sizeof(tarnel::PoolableElement)};
    constexpr int kBlocks = static_cast<int>(std::size(sizes));
    void* blocks[kBlocks];

    auto poolCycle = [&] {
        engine::SceneObject& item = pool.Get();
        benchmark::DoNotOptimize(&item);
        pool.Return(&item);
    };
    auto instantiateCycle = [&] {
        engine::SceneObject& copy = world.Instantiate(prototype);
        benchmark::DoNotOptimize(&copy);
        world.DestroyImmediate(copy);
    };
    // Made once, outside the timed cycles, so setActiveCycle pays for the switching alone. Each
    // cycle ends active, so the next one's SetActive(false) is a real change.
    engine::SceneObject& loose = world.Instantiate(prototype);
    auto setActiveCycle = [&] {
        loose.SetActive(false);
        loose.SetActive(true);
    };
    auto mallocCycle = [&] {
        // All six blocks are live together before the first is freed, as they would be for a real
        // copy; freeing each at once could hand the same block out again.
        for (int b = 0; b < kBlocks; ++b) blocks[b] = std::malloc(sizes[b]);
        // Makes the pointers escape, so the compiler cannot drop the malloc and free pairs.
        benchmark::DoNotOptimize(blocks);
        for (int b = 0; b < kBlocks; ++b) std::free(blocks[b]);
    };
    Timed(poolCycle);  // warm the world's and the allocator's free lists
    Timed(instantiateCycle);
    Timed(mallocCycle);
    Timed(setActiveCycle);

    // The braces matter: a duration left without an initialiser would start with an indeterminate
    // count.
    Clock::duration poolTime{}, instantiateTime{}, mallocTime{}, setActiveTime{};
    // The four cycles take turns in every iteration, so a drift in machine speed touches them all.
    // The library's own time per iteration covers all four batches, 1,024 cycles; the counters
    // hold the separate results.
    for (auto _ : state) {
        poolTime += Timed(poolCycle);
        instantiateTime += Timed(instantiateCycle);
        mallocTime += Timed(mallocCycle);
        setActiveTime += Timed(setActiveCycle);
    }
    // With 100 iterations this is 25,600 cycles, so a total of 2,560,000 ns is reported as 100 ns.
    const double cycles = static_cast<double>(state.iterations()) * kBatch;
    auto nanoseconds = [&](Clock::duration total) {
        return std::chrono::duration<double, std::nano>(total).count() / cycles;
    };
    state.counters["pool_ns"] = nanoseconds(poolTime);
    state.counters["instantiate_ns"] = nanoseconds(instantiateTime);
    state.counters["malloc_ns"] = nanoseconds(mallocTime);
    state.counters["set_active_ns"] = nanoseconds(setActiveTime);
    state.counters["pool_vs_instantiate"] = nanoseconds(poolTime) / nanoseconds(instantiateTime);
    state.counters["pool_vs_malloc"] = nanoseconds(poolTime) / nanoseconds(mallocTime);
}

}  // namespace

BENCHMARK(BM_PoolAgainstInstantiateAndMalloc);
BENCHMARK_MAIN();
