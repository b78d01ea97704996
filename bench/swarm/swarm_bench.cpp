// The swarm at scale, in the shipped game and against plain loops, in one run each:
// - a frame of the game scene with N midges steering down the track (gates and blocks taken out,
//   so that the count stays N), per midge, against a hand-written structure-of-arrays loop doing
//   the same maths (the engine's own smooth damp, look rotation and slerp);
// - one contact step with N moving midge spheres and the few still triggers of a track, per
//   moving collider (goal: flat as N grows);
// - a gate adding 100,000 midges in one call: the time it takes and the heap it keeps per midge.
// The figures mean something in an optimised build only (e.g. CMAKE_BUILD_TYPE=Release).

#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>
#include <memory>
#include <random>
#include <vector>

#include "engine/core/maths.h"
#include "engine/physics/contact_world.h"
#include "engine/scene/world.h"
#include "game/blocks/wood.h"
#include "game/gates/multy.h"
#include "game/swarm/midges.h"
#include "game/swarm/midges_controller.h"
#include "support/allocations/counting_allocator.h"
#include "support/booted_game.h"

namespace {

using bench_support::BootedGame;
using Clock = std::chrono::steady_clock;

// The midge template's values.
constexpr float kSmoothTimeLeader = 0.08f;
constexpr float kSmoothTimeTail = 0.02f;
constexpr float kTurnRate = 8.0f;
constexpr float kFrameTime = bench_support::kFrameTime;

double Nanoseconds(Clock::duration d) { return std::chrono::duration<double, std::nano>(d).count(); }

// The shipped game at its first level with a swarm of `count`, playing.
class PlayingSwarm {
public:
    explicit PlayingSwarm(int count) : _game("swarm-frame", tarnel::SceneName::Game) {
        engine::World& world = _game.Runtime().GetWorld();
        for (midges::Multy* gate : world.FindObjectsOfType<midges::Multy>()) world.DestroyImmediate(gate->GetObject());
        for (midges::Wood* block : world.FindObjectsOfType<midges::Wood>()) world.DestroyImmediate(block->GetObject());
        midges::MidgesController& swarm = Swarm();
        swarm.Multy(midges::MultyType::Plus, count - static_cast<int>(swarm.Midges().size()));
        engine::PlatformEvent press;
        press.kind = engine::PlatformEvent::Kind::PointerDown;
        press.position = {540.0f, 480.0f};
        _game.Runtime().PushEvent(press);
        for (int i = 0; i < 30; ++i) Frame();
    }

    void Frame() { _game.Runtime().Frame(kFrameTime); }
    static midges::MidgesController& Swarm() { return *BootedGame::Game().MidgesController(); }
    bool Playing() const { return BootedGame::Game().GameState() == midges::GameState::GamePlay; }

private:
    BootedGame _game;
};

// The same maths as the midges' Update over plain arrays: the leader chases a point, every
// other midge the one before it.
struct HandSwarm {
    explicit HandSwarm(const midges::MidgesController& swarm) {
        for (const auto& midge : swarm.Midges()) {
            position.push_back(midge->GetTransform().Position());
            rotation.push_back(midge->GetTransform().Rotation());
        }
        velocity.assign(position.size(), engine::Vector3{0.0f});
        goal = position.front() + engine::Vector3{0, 0, 1000};
    }
    void Frame() {
        for (std::size_t i = 0; i < position.size(); ++i) {
            const engine::Vector3 target = i == 0 ? goal : position[i - 1];
            const float smoothTime = i == 0 ? kSmoothTimeLeader : kSmoothTimeTail;
            const engine::Vector3 p = engine::SmoothDamp(position[i], target, velocity[i], smoothTime, kFrameTime);
            position[i] = p;
            const engine::Vector3 look = target - p;
            if (glm::dot(look, look) <= 1e-12f) continue;
            rotation[i] = engine::Slerp(rotation[i], engine::LookRotation(look, engine::vectors::Up),
                                        engine::Clamp01(kFrameTime * kTurnRate));
        }
        benchmark::DoNotOptimize(position.data());
        benchmark::DoNotOptimize(rotation.data());
        benchmark::ClobberMemory();
    }
    std::vector<engine::Vector3> position, velocity;
    std::vector<engine::Quaternion> rotation;
    engine::Vector3 goal;
};

void BM_SwarmFramePerMidge(benchmark::State& state) {
    const auto count = static_cast<int>(state.range(0));
    PlayingSwarm game(count);
    HandSwarm hand(PlayingSwarm::Swarm());
    double ours = 0;
    double baseline = 0;
    for (auto _ : state) {
        auto start = Clock::now();
        game.Frame();
        const auto middle = Clock::now();
        hand.Frame();
        const auto end = Clock::now();
        ours += Nanoseconds(middle - start);
        baseline += Nanoseconds(end - middle);
        state.SetIterationTime(std::chrono::duration<double>(middle - start).count());
    }
    if (!game.Playing()) state.SkipWithError("the attempt ended before the measure did");
    const double perMidge = static_cast<double>(state.iterations()) * count;
    state.counters["swarm_ns_per_midge"] = ours / perMidge;
    state.counters["soa_ns_per_midge"] = baseline / perMidge;
    state.counters["ratio"] = ours / baseline;
    state.counters["midges"] = PlayingSwarm::Swarm().MidgeCounter();
}
BENCHMARK(BM_SwarmFramePerMidge)->Arg(1000)->Iterations(600)->UseManualTime()->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_SwarmFramePerMidge)->Arg(10000)->Iterations(300)->UseManualTime()->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_SwarmFramePerMidge)->Arg(100000)->Iterations(60)->UseManualTime()->Unit(benchmark::kMicrosecond);

// A track's still triggers (gates, blocks, obstacles, the finish) and a swarm of moving spheres
// that ignore one another, as a level holds them.
class TrackContacts {
public:
    explicit TrackContacts(int midges) {
        std::mt19937 random(11);
        auto uniform = [&](float low, float high) { return std::uniform_real_distribution<float>(low, high)(random); };
        for (int i = 0; i < 40; ++i) {
            engine::ColliderDesc desc;
            desc.trigger = true;
            desc.shape = engine::Box{{}, i % 2 == 0 ? glm::vec3{0.84f, 0.8f, 0.1f} : glm::vec3{0.6f, 0.6f, 0.6f}};
            desc.placement.position = {uniform(-0.6f, 0.6f), 0.4f, 3.0f + 1.0f * static_cast<float>(i)};
            _world.Add(desc);
        }
        for (int i = 0; i < midges; ++i) {
            engine::ColliderDesc desc;
            desc.trigger = true;
            desc.filter = {2, ~2u};
            desc.shape = engine::Sphere{{}, 0.04f};
            desc.placement.position = {uniform(-0.8f, 0.8f), 0.1f, uniform(-2.0f, 0.0f)};
            _placements.push_back(desc.placement);
            _ids.push_back(_world.Add(desc));
        }
        _wrapped.assign(_ids.size(), 0);
    }

    // The swarm runs forward together and wraps round at the end of the track. The motion's own
    // maths is worked out first and left out of the time: only the placing and the step count.
    double Step(int step) {
        for (std::size_t i = 0; i < _ids.size(); ++i) {
            engine::Placement& p = _placements[i];
            p.position.z += 0.03f;
            p.position.x += 0.002f * std::sin(0.1f * static_cast<float>(step) + static_cast<float>(i));
            _wrapped[i] = p.position.z > 44.0f;
            if (_wrapped[i]) p.position.z -= 46.0f;
        }
        const auto start = Clock::now();
        for (std::size_t i = 0; i < _ids.size(); ++i) {
            if (_wrapped[i]) {
                _world.Teleport(_ids[i], _placements[i]);
            } else {
                _world.SetPlacement(_ids[i], _placements[i]);
            }
        }
        _world.Step();
        const auto end = Clock::now();
        benchmark::DoNotOptimize(_world.Events().size());
        return Nanoseconds(end - start);
    }

private:
    engine::ContactWorld _world;
    std::vector<engine::Placement> _placements;
    std::vector<engine::ColliderId> _ids;
    std::vector<std::uint8_t> _wrapped;
};

void BM_PhysicsStepPerMovingCollider(benchmark::State& state) {
    const auto count = static_cast<int>(state.range(0));
    TrackContacts track(count);
    int step = 0;
    for (; step < 20; ++step) track.Step(step);
    double nanoseconds = 0;
    for (auto _ : state) {
        const double spent = track.Step(step++);
        nanoseconds += spent;
        state.SetIterationTime(spent * 1e-9);
    }
    state.counters["ns_per_moving_collider"] = nanoseconds / (static_cast<double>(state.iterations()) * count);
}
BENCHMARK(BM_PhysicsStepPerMovingCollider)
    ->Arg(1000)
    ->Arg(10000)
    ->Arg(100000)
    ->UseManualTime()
    ->Unit(benchmark::kMicrosecond);

// One gate adding 100,000 midges to a swarm of one: the call timed, and the heap it leaves
// held, per midge, once the frame after it has run.
void BM_SpawnHundredThousand(benchmark::State& state) {
    constexpr int kSpawned = 100'000;
    double seconds = 0;
    double bytes = 0;
    for (auto _ : state) {
        state.PauseTiming();
        auto game = std::make_unique<BootedGame>("swarm-spawn", tarnel::SceneName::Game);
        midges::MidgesController& swarm = *BootedGame::Game().MidgesController();
        game->Runtime().Frame(kFrameTime);
        const auto before = allocation_support::CurrentAllocations().bytesInUse;
        state.ResumeTiming();
        const auto start = Clock::now();
        swarm.Multy(midges::MultyType::Plus, kSpawned);
        seconds += std::chrono::duration<double>(Clock::now() - start).count();
        state.PauseTiming();
        game->Runtime().Frame(kFrameTime);
        bytes += static_cast<double>(allocation_support::CurrentAllocations().bytesInUse - before);
        game.reset();
        state.ResumeTiming();
    }
    const double n = static_cast<double>(state.iterations());
    state.counters["spawn_ms"] = 1e3 * seconds / n;
    state.counters["bytes_per_midge"] = bytes / n / kSpawned;
}
BENCHMARK(BM_SpawnHundredThousand)->Iterations(3)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
