// The CPU side of drawing a swarm: filling a frame packet's instance data and handing it to the
// device, against a memcpy of the same bytes; and the draw calls a frame costs as the swarm grows.

#include <benchmark/benchmark.h>

#include <cstring>
#include <vector>

#include "engine/render/render_resources.h"
#include "engine/render/render_types.h"
#include "engine/render/renderers.h"
#include "engine/render/scene_gather.h"
#include "engine/runtime/runtime.h"
#include "engine/scene/world.h"
#include "offscreen_device.h"
#include "ratio_timer.h"

namespace {

// What gathering does per midge: its matrix and its colour into the packet, then the upload.
void BM_FillAndSubmitInstancesVersusMemcpy(benchmark::State& state) {
    const auto count = static_cast<size_t>(state.range(0));
    bench_render::OffscreenDevice offscreen;
    engine::FramePacket packet = offscreen.Packet(static_cast<uint32_t>(count));
    const std::vector<engine::PacketInstance> world = packet.instances;
    std::vector<engine::PacketInstance> copy(count);
    const size_t bytes = count * sizeof(engine::PacketInstance);
    bench_support::RatioTimer timer;
    for (auto _ : state) {
        timer.Measured([&] {
            packet.instances.resize(count);
            for (size_t i = 0; i < count; ++i) {
                packet.instances[i].localToWorld = world[i].localToWorld;
                packet.instances[i].color = world[i].color;
            }
            offscreen.device.UploadInstances(packet);
        });
        timer.Baseline([&] { std::memcpy(copy.data(), world.data(), bytes); });
        benchmark::DoNotOptimize(copy.data());
        benchmark::DoNotOptimize(packet.instances.data());
    }
    timer.Report(state, 1.0);
    state.counters["bytes"] = static_cast<double>(bytes);
}
BENCHMARK(BM_FillAndSubmitInstancesVersusMemcpy)->Arg(10000)->Unit(benchmark::kMicrosecond);

// The same through the scene gather: a world of mesh renderers gathered into the packet, each
// instance written once, and uploaded, against a memcpy of the packet's instance bytes.
void BM_GatherAndSubmitRenderersVersusMemcpy(benchmark::State& state) {
    const auto count = static_cast<size_t>(state.range(0));
    bench_render::OffscreenDevice offscreen;
    engine::RuntimeOptions options;
    options.platform.render = &offscreen.device;
    options.consoleLog = false;
    engine::Runtime runtime(options);
    engine::RegisterRenderTypes();
    engine::World& world = runtime.GetWorld();
    for (size_t i = 0; i < count; ++i) {
        engine::SceneObject& midge = world.CreateObject("Midge");
        midge.GetTransform().SetPosition({float(i % 100) * 0.1f, float(i / 100) * 0.1f, 0});
        midge.AddComponent<engine::MeshRenderer>().mesh = "cube";
    }
    engine::SceneGather gather;
    engine::FramePacket packet;
    std::vector<engine::PacketInstance> copy(count);
    bench_support::RatioTimer timer;
    for (auto _ : state) {
        timer.Measured([&] {
            packet.Clear();
            gather.Gather(world, *runtime.GetRenderResources(), packet);
            offscreen.device.UploadInstances(packet);
        });
        timer.Baseline([&] {
            std::memcpy(copy.data(), packet.instances.data(), packet.instances.size() * sizeof(engine::PacketInstance));
        });
        benchmark::DoNotOptimize(copy.data());
    }
    timer.Report(state, 1.0);
    state.counters["instances"] = static_cast<double>(packet.instances.size());
}
BENCHMARK(BM_GatherAndSubmitRenderersVersusMemcpy)->Arg(10000)->Unit(benchmark::kMicrosecond);

// The device's share alone: the packet's instance array goes to GL as it stands, no repacking.
void BM_SubmitInstancesVersusMemcpy(benchmark::State& state) {
    const auto count = static_cast<size_t>(state.range(0));
    bench_render::OffscreenDevice offscreen;
    const engine::FramePacket packet = offscreen.Packet(static_cast<uint32_t>(count));
    std::vector<engine::PacketInstance> copy(count);
    bench_support::RatioTimer timer;
    for (auto _ : state) {
        timer.Measured([&] { offscreen.device.UploadInstances(packet); });
        timer.Baseline([&] { std::memcpy(copy.data(), packet.instances.data(), count * sizeof(engine::PacketInstance)); });
        benchmark::DoNotOptimize(copy.data());
    }
    timer.Report(state, 1.0);
}
BENCHMARK(BM_SubmitInstancesVersusMemcpy)->Arg(10000)->Unit(benchmark::kMicrosecond);

// A whole frame of one batch: the draw calls stay one however many instances it holds.
void BM_SubmitFrame(benchmark::State& state) {
    bench_render::OffscreenDevice offscreen;
    const engine::FramePacket packet = offscreen.Packet(static_cast<uint32_t>(state.range(0)));
    for (auto _ : state) {
        offscreen.device.Submit(packet);
        glFinish();
    }
    state.counters["draw_calls"] = offscreen.device.Stats().drawCalls;
    state.counters["instances"] = offscreen.device.Stats().instances;
}
BENCHMARK(BM_SubmitFrame)->Arg(100)->Arg(10000)->Unit(benchmark::kMillisecond);

}  // namespace
