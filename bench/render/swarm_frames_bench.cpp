// Frame time of the game in the window, offscreen on the software renderer, with a swarm of
// about 2,000 and about 20,000 midges: the player stand-in plays a level of growing gates
// (data/swarm_level.json, seven rows: with seed 7 the swarm grows from 5 to 1,952 midges;
// data/swarm_level_20000.json, eleven rows on a longer track: to 23,476), and the frames once the swarm is that big,
// up to the finish, are timed one by one: p50 and p99 over them. Each midge draws as a particle
// effect, so the counters also give the particles of the last frame timed. "No midges" plays the
// 2,000 level with the particles left out of every packet the device draws: the same scene and
// frames, the swarm's update included, nothing of it drawn.

#include <GLES3/gl3.h>
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <vector>

#include "app/attempts_run.h"
#include "app/desktop/desktop_host.h"
#include "app/registration.h"
#include "backends/disk/disk_data_store.h"
#include "engine/runtime/asset_directory.h"
#include "engine/runtime/runtime.h"
#include "engine/runtime/scene_system.h"
#include "game/flow/game_controller.h"
#include "game/swarm/midges_controller.h"

namespace {

constexpr uint64_t kSeed = 7;
constexpr int kMaxTimedFrames = 400;

struct SwarmLevel {
    const char* file;  // under data/
    int swarm;         // frames are timed from this count on
};
constexpr SwarmLevel kLevel2000{"swarm_level.json", 1900};
constexpr SwarmLevel kLevel20000{"swarm_level_20000.json", 20000};

// The host's renderer with every particle left out of the packets it draws.
class WithoutParticles final : public engine::RenderDevice {
public:
    explicit WithoutParticles(engine::RenderDevice& device) : _device(device) {}
    engine::MeshId CreateMesh(const engine::MeshData& mesh) override { return _device.CreateMesh(mesh); }
    engine::TextureId CreateTexture(const engine::ImageData& image) override { return _device.CreateTexture(image); }
    void Resize(int width, int height) override { _device.Resize(width, height); }
    void Submit(const engine::FramePacket& packet) override {
        _packet = packet;
        _packet.particles.clear();
        _device.Submit(_packet);
    }
    bool ReadPixels(engine::ImageData& out) override { return _device.ReadPixels(out); }

private:
    engine::RenderDevice& _device;
    engine::FramePacket _packet;
};

// The shipped assets with the swarm level in place of the first level.
class SwarmAssets {
public:
    explicit SwarmAssets(const char* level) : _folder(std::filesystem::temp_directory_path() / ("midges-bench-swarm-" + std::to_string(getpid()))) {
        std::filesystem::remove_all(_folder);
        std::filesystem::create_directories(_folder);
        std::filesystem::copy(engine::DefaultAssetDirectory(), _folder / "assets", std::filesystem::copy_options::recursive);
        std::filesystem::copy_file(std::filesystem::path(MIDGES_BENCH_RENDER_DATA) / level,
                                   _folder / "assets/levels/level_01.json",
                                   std::filesystem::copy_options::overwrite_existing);
    }
    ~SwarmAssets() {
        std::error_code ignored;
        std::filesystem::remove_all(_folder, ignored);
    }
    SwarmAssets(const SwarmAssets&) = delete;
    SwarmAssets& operator=(const SwarmAssets&) = delete;

    std::filesystem::path Assets() const { return _folder / "assets"; }
    std::filesystem::path Data() const { return _folder / "data"; }

private:
    std::filesystem::path _folder;
};

int SwarmCount() {
    const midges::GameController* game = midges::GameController::Instance();
    return game != nullptr && game->MidgesController() != nullptr ? game->MidgesController()->MidgeCounter() : 0;
}

// The stand-in's attempt, with each frame timed from one frame's start to the next once the swarm
// is big: a frame ends when its picture is drawn (glFinish), as a window would wait to show it.
class TimedAttempt final : public midges_app::FrameDriver {
public:
    TimedAttempt(engine::Runtime& runtime, int swarm) : _play({.attempts = 1, .seed = kSeed}, runtime), _from(swarm) {}

    void BeforeFrame(engine::Runtime& runtime, int frame) override {
        glFinish();
        const auto now = std::chrono::steady_clock::now();
        if (_timing) _frames.push_back(std::chrono::duration<double, std::milli>(now - _start).count());
        _timing = SwarmCount() >= _from && _frames.size() < kMaxTimedFrames;
        if (_timing) _swarm = SwarmCount();
        _start = now;
        _play.BeforeFrame(runtime, frame);
    }
    void AfterRun(engine::Runtime& runtime) override { _play.AfterRun(runtime); }
    bool Finished() const override { return _play.Finished() || _frames.size() >= kMaxTimedFrames; }

    std::vector<double>& Frames() { return _frames; }
    int Swarm() const { return _swarm; }

private:
    midges_app::AttemptsRun _play;
    std::vector<double> _frames;  // milliseconds
    std::chrono::steady_clock::time_point _start;
    int _from;
    bool _timing = false;
    int _swarm = 0;  // at the last frame timed
};

double Percentile(std::vector<double>& values, double p) {
    std::sort(values.begin(), values.end());
    return values[static_cast<size_t>(p * static_cast<double>(values.size() - 1))];
}

void TimeFrames(benchmark::State& state, SwarmLevel level, bool drawSwarm) {
    midges_app::RegisterAllTypes();
    for (auto _ : state) {
        const SwarmAssets files(level.file);
        midges_app::DesktopHost host({.assetDirectory = files.Assets(), .offscreen = true});
        backend::DiskDataStore store(files.Data());
        engine::RuntimeOptions options;
        options.platform = host.MakePlatform();
        WithoutParticles withoutParticles(*options.platform.render);
        if (!drawSwarm) options.platform.render = &withoutParticles;
        options.dataStore = &store;
        options.seed = kSeed;
        options.consoleLog = false;
        engine::Runtime runtime(options);
        runtime.GetScenes().LoadNow("InitScene");
        TimedAttempt attempt(runtime, level.swarm);
        host.Run(runtime, std::nullopt, &attempt);
        std::vector<double>& frames = attempt.Frames();
        if (frames.size() < 100) throw std::runtime_error("bench_render: the swarm was big for too few frames");
        state.counters["frames"] = static_cast<double>(frames.size());
        state.counters["midges"] = attempt.Swarm();
        state.counters["particles"] = host.Renderer().Stats().particles;
        state.counters["instances"] = host.Renderer().Stats().instances;
        state.counters["draw_calls"] = host.Renderer().Stats().drawCalls;
        state.counters["p50_ms"] = Percentile(frames, 0.5);
        state.counters["p99_ms"] = Percentile(frames, 0.99);
    }
}

void BM_FramesWithNoMidgesDrawn(benchmark::State& state) { TimeFrames(state, kLevel2000, false); }
BENCHMARK(BM_FramesWithNoMidgesDrawn)->Iterations(1)->Unit(benchmark::kSecond);

void BM_FramesWithTheSwarmAt2000(benchmark::State& state) { TimeFrames(state, kLevel2000, true); }
BENCHMARK(BM_FramesWithTheSwarmAt2000)->Iterations(1)->Unit(benchmark::kSecond);

void BM_FramesWithTheSwarmAt20000(benchmark::State& state) { TimeFrames(state, kLevel20000, true); }
BENCHMARK(BM_FramesWithTheSwarmAt20000)->Iterations(1)->Unit(benchmark::kSecond);

}  // namespace
