// Instantiate + destroy of a template with one child and three components, against malloc +
// free of the same blocks (two objects and three components of the same sizes), in one run.

#include <benchmark/benchmark.h>

#include <cstdlib>

#include "support/allocations/counting_allocator.h"
#include "ratio_timer.h"
#include "engine/runtime/runtime.h"
#include "engine/scene/world.h"

namespace {

class Body : public engine::Component {
public:
    // Lists the fields by name and member pointer for the engine's type description. A field added
    // to the class is not described until it is added here as well.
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

// `awakened` is left out of Describe, unlike `radius`. Awake does almost nothing, so it adds a
// callback to the measured work but hardly any cost.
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

// Builds a root with Body and Sensor and a child with Glow. The root's `tail` points at the child,
// so the template also holds a reference into its own hierarchy.
engine::SceneObject& MakeTemplate(engine::World& world) {
    auto& root = world.CreateTemplateObject("Midge");
    auto& child = world.CreateTemplateObject("Body");
    child.GetTransform().SetParent(&root.GetTransform(), false);
    root.AddComponent<Body>().tail = &child.GetTransform();
    root.AddComponent<Sensor>();
    child.AddComponent<Glow>();
    return root;
}

void BM_InstantiateDestroyVersusMalloc(benchmark::State& state) {
    engine::Runtime runtime(QuietOptions());
    engine::World& world = runtime.GetWorld();
    engine::SceneObject& prototype = MakeTemplate(world);
    // Run before any timing or counting, so the first copies' setup cost stays out of the results.
    for (int i = 0; i < 64; ++i) world.DestroyImmediate(world.Instantiate(prototype));  // warm the pools

    // One entry for each object and component in MakeTemplate. Adding one there means extending
    // this list and the count of 5 in the baseline.
    const std::size_t sizes[] = {sizeof(engine::SceneObject), sizeof(engine::SceneObject), sizeof(Body), sizeof(Sensor),
                                 sizeof(Glow)};
    constexpr int kBatch = 256;
    bench_support::RatioTimer timer;
    const auto before = allocation_support::CurrentAllocations();
    uint64_t ours = 0;
    for (auto _ : state) {
        // Read on each side of the measured work only, so allocations by the baseline are not
        // charged to the engine.
        const auto start = allocation_support::CurrentAllocations().allocations;
        timer.Measured([&] {
            for (int i = 0; i < kBatch; ++i) {
                engine::SceneObject& copy = world.Instantiate(prototype);
                // Makes the copy count as used, so creating and destroying it cannot be optimised
                // away.
                benchmark::DoNotOptimize(&copy);
                world.DestroyImmediate(copy);
            }
        });
        ours += allocation_support::CurrentAllocations().allocations - start;
        timer.Baseline([&] {
            void* blocks[5];
            for (int i = 0; i < kBatch; ++i) {
                // All five blocks are held at once, as in a live copy, before the first is freed.
                // Freeing each at once could hand the same memory back five times.
                for (int b = 0; b < 5; ++b) blocks[b] = std::malloc(sizes[b]);
                benchmark::DoNotOptimize(blocks);
                for (int b = 0; b < 5; ++b) std::free(blocks[b]);
            }
        });
    }
    (void)before;
    timer.Report(state, kBatch);
    // Each iteration makes 256 copies, so 512 allocations over 2 iterations would read as 1 per
    // copy.
    state.counters["allocs_per_copy"] = static_cast<double>(ours) / static_cast<double>(state.iterations() * kBatch);
}

}  // namespace

BENCHMARK(BM_InstantiateDestroyVersusMalloc);
