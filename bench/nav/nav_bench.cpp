// Navigation, measured in one run:
// - one crowd step through our agents (NavSystem::Step with NavMeshAgent components, which
//   move their objects) against Detour's own dtCrowd::update with the same agents, mesh and
//   targets, whose positions are copied out as the transforms are; at 100 and 1,000 agents.
//   Both play the same 600 steps from the same start, so their time per step compares
//   (target: ours / raw <= 1.05).
// - a headless attempt at the first bug level with 500 bugs, from the tap to the finish, against
//   the clock on the wall (realtime_ratio; target >= 20 in an optimised build) and the cost of
//   one physics step per bug.

#include <DetourCrowd.h>
#include <benchmark/benchmark.h>

#include <memory>
#include <random>
#include <vector>

#include "engine/nav/nav_components.h"
#include "engine/nav/nav_system.h"
#include "engine/runtime/runtime.h"
#include "engine/scene/world.h"
#include "engine/time/clock.h"
#include "game/blocks/wood.h"
#include "game/bugs/bug_controller.h"
#include "game/flow/game_controller.h"
#include "game/gates/multy.h"
#include "support/booted_game.h"

namespace {

constexpr int kSteps = 600;
constexpr float kStep = engine::Clock::kFixedDeltaTime;
constexpr float kSide = 24.0f;

// A 24 x 24 field with a row of pillars, and for each agent a start and a target on it.
struct Field {
    engine::NavGeometry geometry;
    engine::NavMeshSettings settings;
    std::vector<engine::Vector3> starts;
    std::vector<engine::Vector3> targets;

    explicit Field(int agents) {
        const float h = kSide * 0.5f;
        geometry.walkable.push_back({{{-h, 0, -h}, {h, 0, -h}, {h, 0, h}, {-h, 0, h}}});
        for (int i = -4; i <= 4; ++i) {
            const float x = 2.5f * static_cast<float>(i);
            geometry.obstacles.push_back({{{x - 0.4f, 0, -0.4f}, {x + 0.4f, 0, -0.4f}, {x + 0.4f, 0, 0.4f},
                                           {x - 0.4f, 0, 0.4f}},
                                          0.0f,
                                          1.0f});
        }
        settings.cellSize = 0.1f;
        settings.agentRadius = 0.1f;
        std::mt19937 random(7);
        std::uniform_real_distribution<float> across(-h + 1.0f, h - 1.0f);
        std::uniform_real_distribution<float> south(-h + 1.0f, -2.0f);
        for (int i = 0; i < agents; ++i) {
            starts.push_back({across(random), 0.0f, south(random)});
            targets.push_back({across(random), 0.0f, -south(random)});
        }
    }
};

dtCrowdAgentParams Params() {
    engine::NavMeshAgent agent;
    dtCrowdAgentParams params{};
    params.radius = 0.1f;
    params.height = agent.height;
    params.maxAcceleration = agent.acceleration;
    params.maxSpeed = agent.speed;
    params.collisionQueryRange = params.radius * 12.0f;
    params.pathOptimizationRange = params.radius * 30.0f;
    params.separationWeight = agent.separation;
    params.updateFlags = DT_CROWD_ANTICIPATE_TURNS | DT_CROWD_OPTIMIZE_VIS | DT_CROWD_OPTIMIZE_TOPO | DT_CROWD_SEPARATION;
    return params;
}

void BM_RawCrowdStep(benchmark::State& state) {
    const Field field(static_cast<int>(state.range(0)));
    const std::shared_ptr<engine::NavMesh> mesh = engine::NavMesh::Build(field.geometry, field.settings, "bench");
    dtCrowd* crowd = dtAllocCrowd();
    const int agents = static_cast<int>(field.starts.size());
    crowd->init(std::max(64, agents), field.settings.agentRadius * 2.0f, &mesh->Detour());
    const dtCrowdAgentParams params = Params();
    std::vector<engine::Vector3> positions(field.starts.size());
    for (int i = 0; i < agents; ++i) {
        const engine::Vector3 s = field.starts[i];
        const float start[3] = {s.x, s.y, s.z};
        const int index = crowd->addAgent(start, &params);
        engine::Vector3 target;
        const engine::NavPolygon polygon = mesh->Nearest(field.targets[i], engine::NavSystem::kReach, &target);
        const float end[3] = {target.x, target.y, target.z};
        crowd->requestMoveTarget(index, polygon, end);
    }
    for (auto _ : state) {
        crowd->update(kStep, nullptr);
        for (int i = 0; i < agents; ++i) {
            const float* p = crowd->getAgent(i)->npos;
            positions[static_cast<std::size_t>(i)] = {p[0], p[1], p[2]};
        }
        benchmark::DoNotOptimize(positions.data());
    }
    dtFreeCrowd(crowd);
}

void BM_OurCrowdStep(benchmark::State& state) {
    const Field field(static_cast<int>(state.range(0)));
    engine::RuntimeOptions options;
    options.consoleLog = false;
    engine::Runtime runtime(options);
    engine::World& world = runtime.GetWorld();
    engine::NavSystem& navigation = runtime.GetNavigation();
    navigation.Use(navigation.MeshFor("bench", field.geometry, field.settings));
    std::vector<engine::NavMeshAgent*> agents;
    for (const engine::Vector3& start : field.starts) {
        engine::SceneObject& object = world.CreateObject("Agent");
        object.GetTransform().SetPosition(start);
        object.SetActive(false);
        engine::NavMeshAgent& agent = object.AddComponent<engine::NavMeshAgent>();
        agent.radius = 0.1f;
        object.SetActive(true);
        agents.push_back(&agent);
    }
    for (std::size_t i = 0; i < agents.size(); ++i) agents[i]->SetDestination(field.targets[i]);
    for (auto _ : state) navigation.Step(kStep);
}

BENCHMARK(BM_RawCrowdStep)->Arg(100)->Arg(1000)->Iterations(kSteps)->Repetitions(5)->ReportAggregatesOnly(true);
BENCHMARK(BM_OurCrowdStep)->Arg(100)->Arg(1000)->Iterations(kSteps)->Repetitions(5)->ReportAggregatesOnly(true);

constexpr int kBugs = 500;
constexpr int kFrameLimit = 60 * 120;

// Boots the shipped start-up scene into BugGame, as `midges --headless --scene BugGame` does,
// takes the level's gates and blocks out and grows the swarm to 500 with a Plus.
class BugAttempt {
public:
    BugAttempt() : _game("bug-game", tarnel::SceneName::BugGame) {
        engine::World& world = _game.Runtime().GetWorld();
        for (midges::Multy* gate : world.FindObjectsOfType<midges::Multy>()) world.DestroyImmediate(gate->GetObject());
        for (midges::Wood* block : world.FindObjectsOfType<midges::Wood>()) world.DestroyImmediate(block->GetObject());
        Bugs().Multy(midges::MultyType::Plus, kBugs - Bugs().BugCounter());
    }

    int Play() { return _game.PlayToResult(kFrameLimit); }
    int Count() { return Bugs().BugCounter(); }
    bool Won() { return bench_support::BootedGame::Game().IsWin(); }

private:
    static midges::BugController& Bugs() { return *bench_support::BootedGame::Game().BugController(); }

    bench_support::BootedGame _game;
};

void BM_BugLevelWith500Bugs(benchmark::State& state) {
    int count = 0;
    bool won = false;
    const bench_support::AttemptTimes times = bench_support::TimeAttempts(
        state, [] { return std::make_unique<BugAttempt>(); },
        [&](BugAttempt& attempt) {
            count = attempt.Count();
            won = attempt.Won();
        });
    const double steps = times.simulated / static_cast<double>(kStep);
    state.counters["simulated_s"] = times.simulated / static_cast<double>(state.iterations());
    state.counters["realtime_ratio"] = times.simulated / times.wall;
    state.counters["us_per_step_per_bug"] = times.wall * 1e6 / (steps * kBugs);
    state.counters["bugs_at_end"] = count;
    state.counters["won"] = won ? 1 : 0;
}
BENCHMARK(BM_BugLevelWith500Bugs)->Iterations(3)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
