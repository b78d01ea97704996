// A headless attempt at the first shipped level with a swarm of 2,000 midges, from the tap to
// the result, against the clock on the wall: simulated seconds per wall second, measured in
// the same run (realtime_ratio; target >= 100 in an optimised build, e.g. CMAKE_BUILD_TYPE=Release).
//
// The fixture boots the shipped start-up scene into Game, as `midges --headless` does, and grows
// the swarm by instantiating the midge template next to the leader; the level's gates are
// taken out so that the swarm stays at 2,000 (less what the blocks eat) all the way.

#include <benchmark/benchmark.h>

#include <chrono>
#include <filesystem>
#include <memory>
#include <stdexcept>

#include "analytics/analytics_types.h"
#include "engine/physics/colliders.h"
#include "engine/platform/disk_data_store.h"
#include "engine/physics/physics_types.h"
#include "engine/render/render_types.h"
#include "engine/runtime/runtime.h"
#include "engine/scene/component_store.h"
#include "engine/scene/world.h"
#include "engine/ui/ui_types.h"
#include "framework/boot/framework_types.h"
#include "game/flow/game_controller.h"
#include "game/game_types.h"
#include "game/gates/multy.h"
#include "game/swarm/midges.h"
#include "game/swarm/midges_controller.h"

namespace {

constexpr int kSwarm = 2000;
constexpr float kFrameTime = 1.0f / 60.0f;
constexpr int kFrameLimit = 60 * 180;

// The same types as the program registers (app/registration.cpp, which the benchmarks do not link).
void RegisterTypes() {
    engine::RegisterUiTypes();
    engine::RegisterRenderTypes();
    engine::RegisterPhysicsTypes();
    tarnel::RegisterFrameworkTypes();
    midges::RegisterGameTypes();
    midges::RegisterAnalyticsTypes();
}

class Attempt {
public:
    Attempt() : _data(std::filesystem::temp_directory_path() / "midges-bench-headless-game") {
        std::filesystem::remove_all(_data);
        RegisterTypes();
        engine::RuntimeOptions options;
        options.seed = 1;
        options.consoleLog = false;
        options.dataStore = &_dataStore;
        _runtime = std::make_unique<engine::Runtime>(options);
        _runtime->GetScenes().LoadNow("InitScene");
        for (int i = 0; i < 600 && !WaitingForTap(); ++i) _runtime->Frame(kFrameTime);
        if (!WaitingForTap()) throw std::runtime_error("the scene Game did not reach TapToStart");
        _runtime->Frame(kFrameTime);  // the gates and blocks draw their values
        RemoveGates();
        GrowSwarm();
    }
    ~Attempt() {
        _runtime.reset();
        std::error_code ignored;
        std::filesystem::remove_all(_data, ignored);
    }
    Attempt(const Attempt&) = delete;
    Attempt& operator=(const Attempt&) = delete;

    // Taps and holds still until the result; returns the frames run.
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
    int Count() { return Game().MidgesController()->MidgeCounter(); }

private:
    static midges::GameController& Game() { return *midges::GameController::Instance(); }
    static bool WaitingForTap() {
        const midges::GameController* game = midges::GameController::Instance();
        return game != nullptr && game->GameState() == midges::GameState::TapToStart;
    }

    void RemoveGates() {
        engine::World& world = _runtime->GetWorld();
        for (midges::Multy* gate : world.FindObjectsOfType<midges::Multy>())
            world.DestroyImmediate(gate->GetObject());
    }

    void GrowSwarm() {
        engine::World& world = _runtime->GetWorld();
        midges::MidgesController& swarm = *Game().MidgesController();
        const midges::Midges& leader = *swarm.Midges().front();
        const midges::Midges& midge =
            *_runtime->GetAssets().Template("templates/midge").GetComponent<midges::Midges>();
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

    std::filesystem::path _data;
    engine::DiskDataStore _dataStore{_data};
    std::unique_ptr<engine::Runtime> _runtime;
};

void BM_LevelWith2000Midges(benchmark::State& state) {
    double simulated = 0.0;
    double wall = 0.0;
    int count = 0;
    for (auto _ : state) {
        state.PauseTiming();
        auto attempt = std::make_unique<Attempt>();
        state.ResumeTiming();
        const auto begin = std::chrono::steady_clock::now();
        const int frames = attempt->Play();
        const std::chrono::duration<double> spent = std::chrono::steady_clock::now() - begin;
        state.PauseTiming();
        simulated += frames * static_cast<double>(kFrameTime);
        wall += spent.count();
        count = attempt->Count();
        attempt.reset();
        state.ResumeTiming();
    }
    state.counters["simulated_s"] = simulated / static_cast<double>(state.iterations());
    state.counters["wall_s"] = wall / static_cast<double>(state.iterations());
    state.counters["realtime_ratio"] = simulated / wall;
    state.counters["midges_at_end"] = count;
}
BENCHMARK(BM_LevelWith2000Midges)->Iterations(3)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
