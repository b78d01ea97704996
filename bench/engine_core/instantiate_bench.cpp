// Instantiate + destroy of a template with one child and three components, against malloc +
// free of the same blocks (two objects and three components of the same sizes).

#include <benchmark/benchmark.h>

#include <cstdlib>

#include "counting_allocator.h"
#include "engine/runtime/runtime.h"
#include "engine/scene/world.h"

namespace {

class Body : public engine::Component {
public:
    static void Describe(engine::TypeBuilder<Body>& type) {
        type.Field("speed", &Body::speed).Field("tail", &Body::tail).Field("index", &Body::index);
    }
    float speed = 1;
    engine::Ref<engine::Transform> tail;
    int32_t index = 0;
};

class Glow : public engine::Component {
public:
    static void Describe(engine::TypeBuilder<Glow>& type) { type.Field("tint", &Glow::tint); }
    engine::Color tint;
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

engine::SceneObject& MakeTemplate(engine::World& world) {
    auto& root = world.CreateTemplateObject("Midge");
    auto& child = world.CreateTemplateObject("Body");
    child.GetTransform().SetParent(&root.GetTransform(), false);
    root.AddComponent<Body>().tail = &child.GetTransform();
    root.AddComponent<Sensor>();
    child.AddComponent<Glow>();
    return root;
}

void BM_InstantiateDestroy(benchmark::State& state) {
    engine::Runtime runtime(QuietOptions());
    engine::World& world = runtime.GetWorld();
    engine::SceneObject& prototype = MakeTemplate(world);
    for (int i = 0; i < 64; ++i) world.DestroyImmediate(world.Instantiate(prototype));  // warm the pools
    const auto before = bench_support::CurrentAllocations();
    for (auto _ : state) {
        engine::SceneObject& copy = world.Instantiate(prototype);
        benchmark::DoNotOptimize(&copy);
        world.DestroyImmediate(copy);
    }
    const auto after = bench_support::CurrentAllocations();
    state.counters["allocs_per_copy"] =
        static_cast<double>(after.allocations - before.allocations) / static_cast<double>(state.iterations());
}

void BM_MallocFreeSameBlocks(benchmark::State& state) {
    const std::size_t sizes[] = {sizeof(engine::SceneObject), sizeof(engine::SceneObject), sizeof(Body), sizeof(Sensor),
                                 sizeof(Glow)};
    void* blocks[5];
    for (auto _ : state) {
        for (int i = 0; i < 5; ++i) blocks[i] = std::malloc(sizes[i]);
        benchmark::DoNotOptimize(blocks);
        for (int i = 0; i < 5; ++i) std::free(blocks[i]);
    }
}

}  // namespace

BENCHMARK(BM_InstantiateDestroy);
BENCHMARK(BM_MallocFreeSameBlocks);
