// Heap allocations per frame in steady state, with every per-frame service busy: components
// updating, colliders stepping against a trigger, routines waiting, tweens running; and the same
// with every midge drawn, gathered into a packet for the recording render device.

#include <benchmark/benchmark.h>

#include <cmath>

#include "engine/physics/colliders.h"
#include "engine/platform/headless/recording_render_device.h"
#include "engine/render/renderers.h"
#include "engine/routines/waits.h"
#include "engine/runtime/runtime.h"
#include "engine/runtime/time.h"
#include "engine/scene/world.h"
#include "engine/tween/shortcuts.h"
#include "support/allocations/counting_allocator.h"

namespace {

class Runner : public engine::Component {
public:
    // Back and forth through the gates forever, so contacts begin and end in every period.
    void Update() {
        engine::Transform& t = GetTransform();
        engine::Vector3 p = t.Position();
        p.z = home + 3.0f * std::sin(engine::Time::Now());
        t.SetPosition(p);
    }
    void OnTriggerEnter(engine::Collider&) { ++contacts; }
    void OnTriggerExit(engine::Collider&) { ++contacts; }

    engine::Routine Pulse() {
        for (;;) {
            co_await engine::NextFrame();
            ++pulses;
        }
    }

    float home = 0;
    int contacts = 0;
    int pulses = 0;
};

void SteadyStateFrames(benchmark::State& state, bool drawn) {
    engine::RecordingRenderDevice device;
    engine::RuntimeOptions options;
    options.consoleLog = false;
    if (drawn) options.platform.render = &device;
    engine::Runtime runtime(options);
    engine::World& world = runtime.GetWorld();
    for (int i = 0; i < 10; ++i) {
        auto& gate = world.CreateObject("gate");
        gate.GetTransform().SetPosition({0, 0, 2.0f + 3.0f * static_cast<float>(i)});
        auto& box = gate.AddComponent<engine::BoxCollider>();
        box.SetSize({4, 2, 0.2f});
        box.SetTrigger(true);
    }
    for (int i = 0; i < 1000; ++i) {
        auto& midge = world.CreateObject("midge");
        midge.GetTransform().SetPosition({0.002f * static_cast<float>(i % 50), 0, -0.01f * static_cast<float>(i)});
        auto& sphere = midge.AddComponent<engine::SphereCollider>();
        sphere.SetRadius(0.05f);
        sphere.category = 2;
        sphere.mask = ~2;
        auto& runner = midge.AddComponent<Runner>();
        runner.home = midge.GetTransform().Position().z + 3.0f * static_cast<float>(i % 10);
        if (i % 10 == 0) runner.StartRoutine(runner.Pulse());
        if (i % 10 == 1) engine::TweenLocalScale(midge.GetTransform(), {2, 2, 2}, 1.0f).SetLoops(-1, engine::LoopType::Yoyo);
        if (drawn) midge.AddComponent<engine::MeshRenderer>().mesh = "sphere";
    }
    runtime.RunFrames(400);  // one whole period: every buffer has reached its size
    const auto before = allocation_support::CurrentAllocations();
    for (auto _ : state) runtime.Frame(1.0f / 60.0f);
    const auto after = allocation_support::CurrentAllocations();
    state.counters["allocs_per_frame"] =
        static_cast<double>(after.allocations - before.allocations) / static_cast<double>(state.iterations());
}

void BM_SteadyStateFrame(benchmark::State& state) { SteadyStateFrames(state, false); }
void BM_SteadyStateFrameDrawn(benchmark::State& state) { SteadyStateFrames(state, true); }

}  // namespace

BENCHMARK(BM_SteadyStateFrame)->Iterations(600);
BENCHMARK(BM_SteadyStateFrameDrawn)->Iterations(600);
