// A "Multiple" 3 gate on a swarm of 2,000 midges (4,000 new midges in one call) against
// instantiating 4,000 copies of the midge template directly, measured side by side in each
// iteration; the counter "ratio" is gate time / direct time.

#include <benchmark/benchmark.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>

#include "analytics/analytics_types.h"
#include "backends/disk/disk_data_store.h"
#include "backends/disk/disk_file_source.h"
#include "engine/assets/assets.h"
#include "engine/physics/colliders.h"
#include "engine/physics/physics_types.h"
#include "engine/render/render_types.h"
#include "engine/runtime/asset_directory.h"
#include "engine/runtime/runtime.h"
#include "engine/runtime/scene_system.h"
#include "engine/scene/component_store.h"
#include "engine/scene/world.h"
#include "engine/ui/ui_types.h"
#include "framework/input/input_controller.h"
#include "game/flow/game_controller.h"
#include "game/game_types.h"
#include "game/swarm/midges.h"
#include "game/swarm/midges_controller.h"

namespace {

// The swarm's size before each gate. With a factor of 3 the gate adds 2,000 * (3 - 1) = 4,000
// midges, the number the direct side instantiates.
constexpr int kSwarm = 2000;
constexpr int kFactor = 3;

// A small scene to run the swarm in. One panel object fills all the panel slots of the
// UIController, and one point serves as both follow targets. The swarm starts with just the
// leader, which sits under the object named Midges that the benchmark later looks up by name.
constexpr const char* kScene = R"({"objects": [
  {"id": "game", "components": [{"type": "GameController", "_uIController": "#hud", "_finish": "#finish",
    "_levels": ["@levels/empty"], "_midgesController": "#swarm"}]},
  {"id": "hud", "components": [{"type": "UIController", "_winPanel": "#panel", "_losePanel": "#panel",
    "_gamePanel": "#panel", "_tapToStartPanel": "#panel", "_progressFillAmount": "#panel", "_levelText": "#panel"}]},
  {"id": "panel", "components": [{"type": "Image"}, {"type": "TextLabel"}]},
  {"id": "finish", "position": [0, 0, 50]},
  {"id": "swarm", "components": [{"type": "MidgesController", "_folowPointTransform": "#point",
    "_cameraFollowPoint": "#point", "_midges": ["#leader"], "_midgesTemplate": "@templates/midge",
    "_textLabel": "#label"}]},
  {"id": "point"},
  {"id": "label", "components": [{"type": "TextMesh3D"}]},
  {"id": "midges", "name": "Midges"},
  {"id": "leader", "template": "templates/midge", "parent": "#midges", "components": [{"type": "Midges", "_isLeader": true}]}
]})";

// Builds the asset directory: the scene above, a level with one bare object, and a copy of the
// shipped midge template, so that what gets copied is the game's own midge. The unnamed streams
// close at the end of their statements, so the files are complete on return.
std::filesystem::path WriteAssets() {
    const auto root =
        std::filesystem::temp_directory_path() / ("midges-bench-game-" + std::to_string(::getpid()));
    std::filesystem::create_directories(root / "templates");
    std::filesystem::create_directories(root / "scenes");
    std::filesystem::create_directories(root / "levels");
    std::ofstream(root / "levels/empty.json") << R"({"objects": [{"name": "Empty"}]})";
    std::filesystem::copy_file(engine::DefaultAssetDirectory() / "templates/midge.json",
                               root / "templates/midge.json",
                               std::filesystem::copy_options::overwrite_existing);
    std::ofstream(root / "scenes/Bench.json") << kScene;
    return root;
}

double Seconds(std::chrono::steady_clock::time_point from) {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - from).count();
}

// Each iteration times the gate, takes its midges away again, then times the direct copies and
// removes those too, so both sides start from 2,000 midges. Removal and the frames in between are
// not timed.
void BM_MultipleGateAgainstDirectInstantiate(benchmark::State& state) {
    // The types must be registered before LoadNow, which has to find the components the scene
    // names.
    midges::RegisterGameTypes();
    midges::RegisterAnalyticsTypes();
    engine::RegisterUiTypes();
    engine::RegisterRenderTypes();
    engine::RegisterPhysicsTypes();
    engine::ComponentTypes::Of<tarnel::InputController>();
    const std::filesystem::path assets = WriteAssets();
    // The store, the file source and the options' pointers to them must outlast the runtime, so
    // they are declared before it. The data lies under the asset directory and goes with it at the
    // end.
    backend::DiskDataStore data(assets / "data");
    backend::DiskFileSource files(assets);
    engine::RuntimeOptions options;
    options.platform.files = &files;
    options.dataStore = &data;
    options.consoleLog = false;
    engine::Runtime runtime(options);
    engine::World& world = runtime.GetWorld();
    // The scene has no InputController of its own, so one is added before the scene loads.
    world.CreateObject("InputController").AddComponent<tarnel::InputController>();
    runtime.GetScenes().LoadNow("Bench");
    runtime.Frame(engine::Runtime::kHeadlessFrameTime);
    // The GameController comes from the scene, so its instance can be asked for only after the
    // load.
    midges::MidgesController& swarm = *midges::GameController::Instance()->MidgesController();
    // The leader already counts as one, so adding 1,999 makes 2,000.
    swarm.Multy(midges::MultyType::Plus, kSwarm - 1);
    runtime.Frame(engine::Runtime::kHeadlessFrameTime);
    // The template the gate copies, placed under the same parent as the swarm.
    const engine::SceneObject& prototype = runtime.GetAssets().Template("templates/midge");
    engine::Transform* parent = &world.Find("Midges")->GetTransform();
    std::vector<engine::SceneObject*> copies;
    // Room for all 4,000 pointers up front, so that push_back does not reallocate inside the timed
    // loop; clear keeps the capacity for the next iteration.
    copies.reserve(kSwarm * (kFactor - 1));

    double gate = 0.0;
    double direct = 0.0;
    for (auto _ : state) {
        auto start = std::chrono::steady_clock::now();
        swarm.Multy(midges::MultyType::Multiple, kFactor);
        // Read before the Minus below, so the cost of removing the midges stays out of the gate's
        // time.
        const double gateSeconds = Seconds(start);
        swarm.Multy(midges::MultyType::Minus, kSwarm * (kFactor - 1));
        runtime.Frame(engine::Runtime::kHeadlessFrameTime);

        start = std::chrono::steady_clock::now();
        for (int i = 0; i < kSwarm * (kFactor - 1); ++i) {
            copies.push_back(
                &world.Instantiate(prototype, {0.0f, 0.0f, 0.0f}, engine::IdentityRotation(), parent));
        }
        const double directSeconds = Seconds(start);
        // Destroys the copies through the world, not through the controller, since they were made
        // without it.
        for (engine::SceneObject* copy : copies) world.Destroy(*copy);
        copies.clear();
        runtime.Frame(engine::Runtime::kHeadlessFrameTime);
        // The copies were not counted in when they were made, so without this reset the next
        // Multiple would start from too low a count and create a different number of midges.
        swarm.SetMidgeCounter(kSwarm);  // each copy lowered the count as it went

        // The library sees only the gate's time, so both the reported time and the half second of
        // MinTime are made of gate calls; the direct side shows up in the counters alone.
        state.SetIterationTime(gateSeconds);
        gate += gateSeconds;
        direct += directSeconds;
    }
    // If the size had drifted, the two sides would no longer have made equally many midges and the
    // ratio would mean nothing, so the run is reported as an error.
    if (swarm.MidgeCounter() != kSwarm) state.SkipWithError("the swarm did not come back to its size");
    // The two times are averages per iteration in milliseconds; the ratio is taken from the
    // totals, where the iteration count cancels out.
    const double n = static_cast<double>(state.iterations());
    state.counters["gate_ms"] = gate / n * 1e3;
    state.counters["direct_ms"] = direct / n * 1e3;
    state.counters["ratio"] = gate / direct;
    std::filesystem::remove_all(assets);
}

}  // namespace

BENCHMARK(BM_MultipleGateAgainstDirectInstantiate)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->MinTime(0.5);

BENCHMARK_MAIN();
