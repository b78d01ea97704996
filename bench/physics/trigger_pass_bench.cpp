// A trigger pass as the game runs it: 3,000 midge spheres (triggers that ignore one another)
// running forward through 50 gates, blocks, obstacles and a finish, enter and leave events
// included. Each step is run twice in lockstep, once by ContactWorld and once by testing all
// pairs with the same tests and diff; the counter "ratio" is world time over all-pairs time.

#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>
#include <random>
#include <vector>

#include "engine/physics/contact_world.h"
#include "tests/engine/physics/all_pairs_contacts.h"

namespace {

using namespace engine;
using physics_tests::AllPairsBody;
using physics_tests::AllPairsContacts;

constexpr int kMidges = 3000;
constexpr int kTriggers = 50;
constexpr float kTrackEnd = 215.0f;
constexpr float kStepForward = 0.15f;  // 7.5 units a second at 0.02 s a step
constexpr ContactFilter kMidgeFilter{2, ~2u};

ColliderDesc Desc(ColliderShape shape, bool trigger, Placement placement, ContactFilter filter) {
    ColliderDesc desc;
    desc.shape = shape;
    desc.trigger = trigger;
    desc.placement = placement;
    desc.filter = filter;
    return desc;
}

struct Collider {
    ColliderId id;
    ColliderDesc desc;
    glm::vec3 lastCenter{0.0f};
    bool restartMotion = true;
};

class TriggerPass {
public:
    TriggerPass() {
        std::mt19937 random(7);
        auto uniform = [&](float low, float high) {
            return std::uniform_real_distribution<float>(low, high)(random);
        };
        for (int i = 0; i < kTriggers; ++i) {
            const float z = 10.0f + 4.0f * static_cast<float>(i);
            switch (i % 4) {
                case 0:
                    Add(Desc(Box{{}, {2.8f, 2, 0.2f}}, true, {{i % 8 == 0 ? -1.5f : 1.5f, 1, z}}, {}));
                    break;
                case 1:
                    Add(Desc(Box{{}, glm::vec3{1.2f}}, true, {{uniform(-2, 2), 0.6f, z}}, {}));
                    break;
                case 2:
                    Add(Desc(Box{{}, {0.6f, 1, 3}}, true, {{uniform(-2.5f, 2.5f), 0.5f, z}}, {}));
                    break;
                default:
                    Add(Desc(
                        Box{{}, {1, 1, 1}}, true,
                        {{uniform(-2, 2), 0.5f, z}, glm::angleAxis(uniform(0, 1.5f), glm::vec3{0, 1, 0})},
                        {}));
            }
        }
        Add(Desc(Box{{}, {6, 2, 1}}, true, {{0, 1, kTrackEnd - 5}}, {}));
        _firstMidge = _colliders.size();
        for (int i = 0; i < kMidges; ++i) {
            Add(Desc(Sphere{{}, uniform(0.05f, 0.1f)}, true,
                     {{uniform(-2.5f, 2.5f), uniform(0, 0.5f), uniform(0, 30)}}, kMidgeFilter));
        }
        _bodies.reserve(_colliders.size());
    }

    // Moves the swarm one step; a midge past the end of the track jumps back to its start.
    void Advance(int step) {
        for (std::size_t i = _firstMidge; i < _colliders.size(); ++i) {
            Collider& c = _colliders[i];
            glm::vec3& p = c.desc.placement.position;
            p.z += kStepForward;
            p.x += 0.01f * std::sin(0.1f * static_cast<float>(step) + static_cast<float>(i));
            if (p.z > kTrackEnd) {
                p.z -= kTrackEnd;
                c.restartMotion = true;
            }
        }
    }

    void StepWorld() {
        for (std::size_t i = _firstMidge; i < _colliders.size(); ++i) {
            const Collider& c = _colliders[i];
            if (c.restartMotion) {
                _world.Teleport(c.id, c.desc.placement);
            } else {
                _world.SetPlacement(c.id, c.desc.placement);
            }
        }
        _world.Step();
    }

    void StepAllPairs() {
        _bodies.clear();
        for (Collider& c : _colliders) {
            WorldShape shape;
            PlaceShape(c.desc.shape, c.desc.placement, shape);
            const glm::vec3 motion = c.restartMotion ? glm::vec3{0.0f} : shape.center - c.lastCenter;
            _bodies.push_back({c.id.index, shape, motion, c.desc.trigger, c.desc.filter});
            c.lastCenter = shape.center;
            c.restartMotion = false;
        }
        _allPairs.Step(_bodies);
    }

    std::size_t WorldEvents() const { return _world.Events().size(); }
    std::size_t AllPairsEvents() const { return _allPairs.Events().size(); }

private:
    void Add(const ColliderDesc& desc) {
        Collider& c = _colliders.emplace_back();
        c.desc = desc;
        c.id = _world.Add(desc);
    }

    ContactWorld _world;
    AllPairsContacts _allPairs;
    std::vector<Collider> _colliders;
    std::size_t _firstMidge = 0;
    std::vector<AllPairsBody> _bodies;
};

double Seconds(std::chrono::steady_clock::duration d) {
    return std::chrono::duration<double>(d).count();
}

void BM_TriggerPass(benchmark::State& state) {
    TriggerPass pass;
    int step = 0;
    // Settle into the steady state: pair lists filled, the order along z established.
    for (; step < 10; ++step) {
        pass.Advance(step);
        pass.StepWorld();
        pass.StepAllPairs();
    }
    double worldSeconds = 0;
    double allPairsSeconds = 0;
    double events = 0;
    for (auto _ : state) {
        pass.Advance(step++);
        const auto start = std::chrono::steady_clock::now();
        pass.StepWorld();
        const auto middle = std::chrono::steady_clock::now();
        pass.StepAllPairs();
        const auto end = std::chrono::steady_clock::now();
        state.SetIterationTime(Seconds(middle - start));
        worldSeconds += Seconds(middle - start);
        allPairsSeconds += Seconds(end - middle);
        events += static_cast<double>(pass.WorldEvents());
        if (pass.WorldEvents() != pass.AllPairsEvents()) {
            state.SkipWithError("ContactWorld and all pairs disagree on the events");
            break;
        }
    }
    const double steps = static_cast<double>(state.iterations());
    state.counters["world_us"] = 1e6 * worldSeconds / steps;
    state.counters["all_pairs_us"] = 1e6 * allPairsSeconds / steps;
    state.counters["ratio"] = worldSeconds / allPairsSeconds;
    state.counters["events_per_step"] = events / steps;
}

// A fixed count: every step also pays for the all-pairs baseline, which is far slower.
BENCHMARK(BM_TriggerPass)->UseManualTime()->Iterations(80)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
