// Frame time of the game in the window, offscreen on the software renderer, with a swarm of
// about 2,000 and about 20,000 midges: the player stand-in plays a level of growing gates
// (data/swarm_level.json, seven rows: with seed 7 the swarm grows from 5 to 1,952 midges;
// data/swarm_level_20000.json, eleven rows on a longer track: to 23,476), and the frames once the
// swarm is that big, up to the finish, are timed one by one in the process's CPU time: p50 and
// p99 over them. Every other frame draws with the particles left out of its packet, which is the
// scene with no midges drawn (their update stays), timed in the same run: "none_" counters.
// Each midge draws as a particle effect.
//
// p50_ratio divides by the empty scene: the 2,000 level's frames without particles, where the
// update of 2,000 midges is a few per cent of the frame. At 20,000 the level's own frames without
// particles still update and gather 20,000 midges, so they are no empty scene; their ratio is
// drawn_ratio, what drawing the particles adds alone.

#include <GLES3/gl3.h>
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <algorithm>
#include <ctime>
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
    bool emptyScene;   // its frames without particles stand for the empty scene
};
constexpr SwarmLevel kLevel2000{"swarm_level.json", 1900, true};
constexpr SwarmLevel kLevel20000{"swarm_level_20000.json", 20000, false};

// The host's renderer, leaving the particles out of every other packet it draws.
class ParticlesEveryOtherFrame final : public engine::RenderDevice {
public:
    explicit ParticlesEveryOtherFrame(engine::RenderDevice& device) : _device(device) {}
    engine::MeshId CreateMesh(const engine::MeshData& mesh) override { return _device.CreateMesh(mesh); }
    engine::TextureId CreateTexture(const engine::ImageData& image) override { return _device.CreateTexture(image); }
    void Resize(int width, int height) override { _device.Resize(width, height); }
    void Submit(const engine::FramePacket& packet) override {
        _lastDrewParticles = !_lastDrewParticles;
        if (_lastDrewParticles) return _device.Submit(packet);
        _packet = packet;
        _packet.particles.clear();
        _device.Submit(_packet);
    }
    bool ReadPixels(engine::ImageData& out) override { return _device.ReadPixels(out); }
    bool LastDrewParticles() const { return _lastDrewParticles; }

private:
    engine::RenderDevice& _device;
    engine::FramePacket _packet;
    bool _lastDrewParticles = false;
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

// The process's CPU time (the renderer's threads included): on a core shared with other work it
// counts what the frame cost, not what the others took.
double CpuMilliseconds() {
    timespec now{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) * 1e3 + static_cast<double>(now.tv_nsec) * 1e-6;
}

int SwarmCount() {
    const midges::GameController* game = midges::GameController::Instance();
    return game != nullptr && game->MidgesController() != nullptr ? game->MidgesController()->MidgeCounter() : 0;
}

// The stand-in's attempt, with each frame timed from one frame's start to the next once the swarm
// is big: a frame ends when its picture is drawn (glFinish), as a window would wait to show it.
class TimedAttempt final : public midges_app::FrameDriver {
public:
    TimedAttempt(engine::Runtime& runtime, const ParticlesEveryOtherFrame& device, int swarm)
        : _play({.attempts = 1, .seed = kSeed}, runtime), _device(device), _from(swarm) {}

    void BeforeFrame(engine::Runtime& runtime, int frame) override {
        glFinish();
        const double now = CpuMilliseconds();
        if (_timing) (_device.LastDrewParticles() ? _frames : _framesWithout).push_back(now - _start);
        _timing = SwarmCount() >= _from && _frames.size() < kMaxTimedFrames;
        if (_timing) _swarm = SwarmCount();
        _start = now;
        _play.BeforeFrame(runtime, frame);
    }
    void AfterRun(engine::Runtime& runtime) override { _play.AfterRun(runtime); }
    bool Finished() const override { return _play.Finished() || _frames.size() >= kMaxTimedFrames; }

    std::vector<double>& Frames() { return _frames; }
    std::vector<double>& FramesWithoutParticles() { return _framesWithout; }
    int Swarm() const { return _swarm; }

private:
    midges_app::AttemptsRun _play;
    const ParticlesEveryOtherFrame& _device;
    std::vector<double> _frames;  // milliseconds, of the frames drawn with the particles
    std::vector<double> _framesWithout;
    double _start = 0;
    int _from;
    bool _timing = false;
    int _swarm = 0;  // at the last frame timed
};

// The empty scene's p50, once the 2,000 level has been timed.
double emptySceneP50 = 0;

double Percentile(std::vector<double>& values, double p) {
    std::sort(values.begin(), values.end());
    return values[static_cast<size_t>(p * static_cast<double>(values.size() - 1))];
}

void TimeFrames(benchmark::State& state, SwarmLevel level) {
    midges_app::RegisterAllTypes();
    for (auto _ : state) {
        const SwarmAssets files(level.file);
        midges_app::DesktopHost host({.assetDirectory = files.Assets(), .offscreen = true});
        host.OpenWindow();
        backend::DiskDataStore store(files.Data());
        engine::RuntimeOptions options;
        options.platform = host.MakePlatform();
        ParticlesEveryOtherFrame device(*options.platform.render);
        options.platform.render = &device;
        options.dataStore = &store;
        options.seed = kSeed;
        options.consoleLog = false;
        engine::Runtime runtime(options);
        runtime.GetScenes().LoadNow("InitScene");
        TimedAttempt attempt(runtime, device, level.swarm);
        host.Run(runtime, std::nullopt, &attempt);
        std::vector<double>& frames = attempt.Frames();
        std::vector<double>& without = attempt.FramesWithoutParticles();
        if (frames.size() < 100 || without.size() < 100) {
            throw std::runtime_error("bench_render: the swarm was big for too few frames");
        }
        state.counters["frames"] = static_cast<double>(frames.size() + without.size());
        state.counters["midges"] = attempt.Swarm();
        state.counters["draw_calls"] = host.Renderer().Stats().drawCalls;
        const double p50 = Percentile(frames, 0.5);
        const double noneP50 = Percentile(without, 0.5);
        state.counters["p50_ms"] = p50;
        state.counters["p99_ms"] = Percentile(frames, 0.99);
        state.counters["none_p50_ms"] = noneP50;
        state.counters["none_p99_ms"] = Percentile(without, 0.99);
        state.counters["drawn_ratio"] = p50 / noneP50;
        if (level.emptyScene) emptySceneP50 = noneP50;
        if (emptySceneP50 > 0) {
            state.counters["p50_ratio"] = p50 / emptySceneP50;
        } else {
            state.SetLabel("no p50_ratio: the empty scene is timed with the 2,000 midges, run them first");
        }
    }
}

void BM_FramesWithTheSwarmAt2000(benchmark::State& state) { TimeFrames(state, kLevel2000); }
BENCHMARK(BM_FramesWithTheSwarmAt2000)->Iterations(1)->Unit(benchmark::kSecond);

void BM_FramesWithTheSwarmAt20000(benchmark::State& state) { TimeFrames(state, kLevel20000); }
BENCHMARK(BM_FramesWithTheSwarmAt20000)->Iterations(1)->Unit(benchmark::kSecond);

}  // namespace
