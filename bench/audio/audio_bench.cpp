// The per-frame cost of ten pooled streams, playing and idle (paused), against a loop that does
// what a stream must do each frame: one flag test and one query of its source. Both sides run in
// alternation in one run; target ratio <= 2 in an optimised build. Play then stop of a pooled
// stream is also counted for heap allocations after warm-up (target 0).

#include <benchmark/benchmark.h>

#include <array>
#include <chrono>
#include <memory>

#include "backends/disk/disk_file_source.h"
#include "engine/audio/audio_system.h"
#include "engine/runtime/asset_directory.h"
#include "engine/runtime/runtime.h"
#include "engine/scene/world.h"
#include "framework/audio/audio_group_manager.h"
#include "framework/audio/audio_settings_manager.h"
#include "framework/audio/audio_stream.h"
#include "framework/audio/audio_stream_manager.h"
#include "framework/boot/framework_types.h"
#include "framework/boot/tarnel_settings.h"
#include "framework/data/data_manager.h"
#include "framework/json/json_manager.h"
#include "framework/json/library_json_client.h"
#include "framework/time/time_manager.h"
#include "support/allocations/counting_allocator.h"

namespace {

constexpr int kStreams = 10;

// The runtime and the framework managers the streams run on, built afresh for each benchmark
// function call. The settings instance is set before the first manager is added, so a manager that
// reads it on creation finds the JSON client.
class Services {
public:
    Services() {
        engine::RuntimeOptions options;
        options.consoleLog = false;
        options.platform.files = &_files;
        _runtime = std::make_unique<engine::Runtime>(options);
        tarnel::RegisterFrameworkTypes();
        engine::World& world = _runtime->GetWorld();
        auto settings = std::make_shared<tarnel::TarnelSettings>();
        settings->jsonClient = &world.CreateObject("Client").AddComponent<tarnel::LibraryJsonClient>();
        tarnel::TarnelSettings::SetInstance(settings);
        world.CreateObject("TimeManager").AddComponent<tarnel::TimeManager>();
        world.CreateObject("JsonManager").AddComponent<tarnel::JsonManager>();
        world.CreateObject("DataManager").AddComponent<tarnel::DataManager>();
        world.CreateObject("AudioGroupManager").AddComponent<tarnel::AudioGroupManager>();
        world.CreateObject("AudioSettingsManager").AddComponent<tarnel::AudioSettingsManager>();
        world.CreateObject("AudioStreamManager").AddComponent<tarnel::AudioStreamManager>();
        music = _runtime->GetAudio().Clip("sounds/music");
    }
    engine::Runtime& Runtime() { return *_runtime; }
    engine::AudioClipRef music;

private:
    // The shipped music: a runtime without a file source reads no data files.
    backend::DiskFileSource _files{engine::DefaultAssetDirectory()};
    // Declared after _files and so destroyed before it: the runtime is given a pointer to that
    // file source and must not outlive it.
    std::unique_ptr<engine::Runtime> _runtime;
};

// Wall time of one call in seconds, on a clock that cannot be set back during the run.
template <class F>
double Seconds(F&& work) {
    const auto start = std::chrono::steady_clock::now();
    work();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// Each iteration times 64 world updates and then 64 passes of the baseline loop over the same ten
// streams. Setting up the services and starting the streams stays outside both timings.
void StreamsPerFrame(benchmark::State& state, bool paused) {
    Services services;
    std::array<tarnel::AudioStream*, kStreams> streams{};
    // The clips loop so that no stream runs out while it is being measured. The cast is unchecked:
    // it relies on Play handing out an AudioStream behind its return type.
    for (auto& stream : streams) {
        stream = &static_cast<tarnel::AudioStream&>(
            tarnel::AudioStream::Play(services.music, {.loop = true, .pause = paused}));
    }
    engine::World& world = services.Runtime().GetWorld();
    services.Runtime().RunFrames(2);  // every stream started
    int sink = 0;
    auto baseline = [&] {
        for (tarnel::AudioStream* stream : streams) {
            // The test stops at the flag for a paused stream, so the idle variant's baseline does
            // not query the source; a playing stream costs both checks. Only a stream that is
            // neither paused nor playing adds to sink.
            if (!stream->IsCombinedPaused() && !stream->Source().IsPlaying()) ++sink;
        }
        // Makes the sum count as used, or the compiler could drop the whole baseline loop.
        benchmark::DoNotOptimize(sink);
    };
    double measured = 0.0;
    double base = 0.0;
    // Rounds per timing, so that the cost of reading the clock is spread over 64 frames instead of
    // falling on one.
    constexpr int kRounds = 64;
    for (auto _ : state) {
        // RunUpdates covers the whole world, so whatever the managers do in their own updates
        // counts here along with the ten streams.
        measured += Seconds([&] {
            for (int i = 0; i < kRounds; ++i) world.RunUpdates();
        });
        base += Seconds([&] {
            for (int i = 0; i < kRounds; ++i) baseline();
        });
    }
    // Frames per side: 1,000 iterations make 64,000. The ratio needs no such division, since both
    // sides ran equally many rounds.
    const double frames = static_cast<double>(state.iterations()) * kRounds;
    state.counters["streams_ns"] = measured / frames * 1e9;
    state.counters["loop_ns"] = base / frames * 1e9;
    state.counters["ratio"] = measured / base;
}

void BM_TenPlayingStreams(benchmark::State& state) {
    StreamsPerFrame(state, false);
}
void BM_TenIdleStreams(benchmark::State& state) {
    StreamsPerFrame(state, true);
}

// Plays one stream and stops it at once, with no frame run in between, so the count covers just
// these two calls.
void BM_PlayAndStopPooledStream(benchmark::State& state) {
    Services services;
    auto once = [&] { tarnel::AudioStreamExtensions::Stop(&tarnel::AudioStream::Play(services.music)); };
    for (int i = 0; i < 100; ++i) once();  // warm-up: every list at its capacity
    // Read after the warm-up, so that growing the pool and its lists is not charged to the
    // measured plays.
    const uint64_t before = allocation_support::CurrentAllocations().allocations;
    uint64_t plays = 0;
    for (auto _ : state) {
        once();
        ++plays;
    }
    // The right side of an assignment is evaluated before the left, so the map node made for this
    // counter is not part of the count.
    state.counters["allocations_per_play"] =
        static_cast<double>(allocation_support::CurrentAllocations().allocations - before) /
        static_cast<double>(plays);
}

}  // namespace

BENCHMARK(BM_TenPlayingStreams);
BENCHMARK(BM_TenIdleStreams);
BENCHMARK(BM_PlayAndStopPooledStream);
BENCHMARK_MAIN();
