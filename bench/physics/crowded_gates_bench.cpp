// One trigger step with N gates crowded onto the shipped track (45 units, two gates a row,
// as a level file with thousands of gates before the finish gives) and a small swarm of 20
// midges running through them. Gates never move, so a step should cost in proportion to N
// (the colliders are placed every step), not to N squared; the complexity fit says which.

#include <benchmark/benchmark.h>

#include <vector>

#include "engine/physics/contact_world.h"

namespace {

using namespace engine;

constexpr float kTrackLength = 42.0f;
constexpr int kMidges = 20;
constexpr float kStepForward = 0.04f;  // 2 units a second at 0.02 s a step
constexpr ContactFilter kMidgeFilter{2, ~2u};

ColliderDesc Desc(ColliderShape shape, Placement placement, ContactFilter filter) {
    ColliderDesc desc;
    desc.shape = shape;
    desc.trigger = true;
    desc.placement = placement;
    desc.filter = filter;
    return desc;
}

void BM_CrowdedGatesStep(benchmark::State& state) {
    const auto gates = static_cast<int>(state.range(0));
    ContactWorld world;
    const int rows = gates / 2;
    for (int i = 0; i < gates; ++i) {
        const float z = 2.0f + kTrackLength * static_cast<float>(i / 2) / static_cast<float>(rows);
        world.Add(Desc(Box{{0, 0.4f, 0}, {0.84f, 0.8f, 0.1f}}, {{i % 2 == 0 ? -0.45f : 0.45f, 0, z}}, {}));
    }
    std::vector<ColliderId> midges;
    std::vector<Placement> placements;
    for (int i = 0; i < kMidges; ++i) {
        placements.push_back({{0.04f * static_cast<float>(i % 5 - 2), 0.1f, -0.05f * static_cast<float>(i)}});
        midges.push_back(world.Add(Desc(Sphere{{}, 0.04f}, placements.back(), kMidgeFilter)));
    }
    world.Step();
    for (auto _ : state) {
        for (int i = 0; i < kMidges; ++i) {
            Placement& p = placements[static_cast<std::size_t>(i)];
            p.position.z += kStepForward;
            if (p.position.z > kTrackLength + 4.0f) p.position.z -= kTrackLength + 4.0f;
            world.SetPlacement(midges[static_cast<std::size_t>(i)], p);
        }
        world.Step();
        benchmark::DoNotOptimize(world.Events().size());
    }
    state.SetComplexityN(gates);
}
BENCHMARK(BM_CrowdedGatesStep)
    ->RangeMultiplier(2)
    ->Range(1000, 8000)
    ->Complexity()
    ->Unit(benchmark::kMicrosecond);

}  // namespace
