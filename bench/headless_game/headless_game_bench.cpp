// A headless attempt at the first shipped level with a swarm of 2,000 midges, from the tap to
// the result, against the clock on the wall: simulated seconds per wall second, measured in
// the same run (realtime_ratio; target >= 100 in an optimised build, e.g. CMAKE_BUILD_TYPE=Release).
//
// The fixture boots the shipped start-up scene into Game, as `midges --headless` does, and grows
// the swarm by instantiating the midge template next to the leader; the level's gates are
// taken out so that the swarm stays at 2,000 (less what the blocks eat) all the way.

#include <benchmark/benchmark.h>

#include <memory>

#include "engine/assets/assets.h"
#include "engine/scene/world.h"
#include "game/gates/multy.h"
#include "game/swarm/midges.h"
#include "game/swarm/midges_controller.h"
#include "support/booted_game.h"

namespace {

using bench_support::BootedGame;

constexpr int kSwarm = 2000;
constexpr int kFrameLimit = 60 * 180;

class Attempt {
public:
    Attempt() : _game("headless-game", tarnel::SceneName::Game) {
        RemoveGates();
        GrowSwarm();
    }

    int Play() { return _game.PlayToResult(kFrameLimit); }
    int Count() { return BootedGame::Game().MidgesController()->MidgeCounter(); }

private:
    void RemoveGates() {
        engine::World& world = _game.Runtime().GetWorld();
        for (midges::Multy* gate : world.FindObjectsOfType<midges::Multy>())
            world.DestroyImmediate(gate->GetObject());
    }

    void GrowSwarm() {
        engine::World& world = _game.Runtime().GetWorld();
        midges::MidgesController& swarm = *BootedGame::Game().MidgesController();
        const midges::Midges& leader = *swarm.Midges().front();
        const midges::Midges& midge =
            *_game.Runtime().GetAssets().Template("templates/midge").GetComponent<midges::Midges>();
        const engine::Vector3 at = leader.GetTransform().Position();
        for (int i = static_cast<int>(swarm.Midges().size()); i < kSwarm; ++i) {
            const engine::Vector3 position{0.002f * static_cast<float>(i % 11 - 5), at.y, at.z - 0.002f * i};
            midges::Midges& copy = world.Instantiate(midge, position, engine::IdentityRotation(),
                                                     leader.GetTransform().Parent());
            swarm.Midges().emplace_back(&copy);
        }
        swarm.SetMidgeCounter(static_cast<int32_t>(swarm.Midges().size()));
        swarm.CheckMidgesCount();  // numbers the list: one leader, the rest in a chain
    }

    BootedGame _game;
};

void BM_LevelWith2000Midges(benchmark::State& state) {
    int count = 0;
    const bench_support::AttemptTimes times = bench_support::TimeAttempts(
        state, [] { return std::make_unique<Attempt>(); }, [&count](Attempt& attempt) { count = attempt.Count(); });
    state.counters["simulated_s"] = times.simulated / static_cast<double>(state.iterations());
    state.counters["wall_s"] = times.wall / static_cast<double>(state.iterations());
    state.counters["realtime_ratio"] = times.simulated / times.wall;
    state.counters["midges_at_end"] = count;
}
BENCHMARK(BM_LevelWith2000Midges)->Iterations(3)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
