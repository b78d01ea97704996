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

#include <chrono>
#include <filesystem>
#include <memory>
#include <random>
#include <stdexcept>
#include <vector>

#include "analytics/analytics_types.h"
#include "engine/nav/nav_components.h"
#include "engine/nav/nav_system.h"
#include "engine/nav/nav_types.h"
#include "engine/physics/physics_types.h"
#include "engine/platform/disk_data_store.h"
#include "engine/render/render_types.h"
#include "engine/runtime/runtime.h"
#include "engine/scene/component_store.h"
#include "engine/scene/world.h"
#include "engine/time/clock.h"
#include "engine/ui/ui_types.h"
#include "framework/boot/framework_types.h"
#include "framework/boot/initializer.h"
#include "game/blocks/wood.h"
#include "game/bugs/bug_controller.h"
#include "game/flow/game_controller.h"
#include "game/game_types.h"
#include "game/gates/multy.h"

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
constexpr float kFrameTime = 1.0f / 60.0f;
constexpr int kFrameLimit = 60 * 120;

// The same types as the program registers (app/registration.cpp, which the benchmarks do not link).
void RegisterTypes() {
    engine::RegisterUiTypes();
    engine::RegisterRenderTypes();
    engine::RegisterPhysicsTypes();
    engine::RegisterNavTypes();
    tarnel::RegisterFrameworkTypes();
    midges::RegisterGameTypes();
    midges::RegisterAnalyticsTypes();
}

// Boots the shipped start-up scene into BugGame, as `midges --headless --scene BugGame` does,
// takes the level's gates and blocks out and grows the swarm to 500 with a Plus.
class BugAttempt {
public:
    BugAttempt() : _data(std::filesystem::temp_directory_path() / "midges-bench-bug-game") {
        std::filesystem::remove_all(_data);
        RegisterTypes();
        engine::RuntimeOptions options;
        options.seed = 1;
        options.consoleLog = false;
        options.dataStore = &_dataStore;
        _runtime = std::make_unique<engine::Runtime>(options);
        tarnel::Initializer::SetFirstScene(tarnel::SceneName::BugGame);
        _runtime->GetScenes().LoadNow("InitScene");
        for (int i = 0; i < 600 && !WaitingForTap(); ++i) _runtime->Frame(kFrameTime);
        if (!WaitingForTap()) throw std::runtime_error("the scene BugGame did not reach TapToStart");
        _runtime->Frame(kFrameTime);
        engine::World& world = _runtime->GetWorld();
        for (midges::Multy* gate : world.FindObjectsOfType<midges::Multy>()) world.DestroyImmediate(gate->GetObject());
        for (midges::Wood* block : world.FindObjectsOfType<midges::Wood>()) world.DestroyImmediate(block->GetObject());
        Bugs().Multy(midges::MultyType::Plus, kBugs - Bugs().BugCounter());
    }
    ~BugAttempt() {
        _runtime.reset();
        std::error_code ignored;
        std::filesystem::remove_all(_data, ignored);
    }
    BugAttempt(const BugAttempt&) = delete;
    BugAttempt& operator=(const BugAttempt&) = delete;

    int Play() {
        engine::PlatformEvent press;
        press.kind = engine::PlatformEvent::Kind::PointerDown;
        press.position = {540.0f, 480.0f};
        _runtime->PushEvent(press);
        int frames = 0;
        while (frames < kFrameLimit && Game().GameState() != midges::GameState::GameOver) {
            _runtime->Frame(kFrameTime);
            ++frames;
        }
        return frames;
    }
    int Count() { return Bugs().BugCounter(); }
    bool Won() { return Game().IsWin(); }

private:
    static midges::GameController& Game() { return *midges::GameController::Instance(); }
    static midges::BugController& Bugs() { return *Game().BugController(); }
    static bool WaitingForTap() {
        const midges::GameController* game = midges::GameController::Instance();
        return game != nullptr && game->GameState() == midges::GameState::TapToStart;
    }

    std::filesystem::path _data;
    engine::DiskDataStore _dataStore{_data};
    std::unique_ptr<engine::Runtime> _runtime;
};

void BM_BugLevelWith500Bugs(benchmark::State& state) {
    double simulated = 0.0;
    double wall = 0.0;
    int count = 0;
    bool won = false;
    for (auto _ : state) {
        state.PauseTiming();
        auto attempt = std::make_unique<BugAttempt>();
        state.ResumeTiming();
        const auto begin = std::chrono::steady_clock::now();
        const int frames = attempt->Play();
        const std::chrono::duration<double> spent = std::chrono::steady_clock::now() - begin;
        state.PauseTiming();
        simulated += frames * static_cast<double>(kFrameTime);
        wall += spent.count();
        count = attempt->Count();
        won = attempt->Won();
        attempt.reset();
        state.ResumeTiming();
    }
    const double steps = simulated / static_cast<double>(kStep);
    state.counters["simulated_s"] = simulated / static_cast<double>(state.iterations());
    state.counters["realtime_ratio"] = simulated / wall;
    state.counters["us_per_step_per_bug"] = wall * 1e6 / (steps * kBugs);
    state.counters["bugs_at_end"] = count;
    state.counters["won"] = won ? 1 : 0;
}
BENCHMARK(BM_BugLevelWith500Bugs)->Iterations(3)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
