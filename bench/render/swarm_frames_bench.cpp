// Frame time of the game in the window, offscreen on the software renderer, with a swarm of
// about 2,000 midges: the player stand-in plays the level of data/swarm_level.json (seven rows
// of growing gates; with seed 7 it takes the swarm from 5 to 1,952 midges), and the frames after
// the last gate, up to the finish, are timed one by one: p50 and p99 over them. Each midge draws
// as a particle effect, so the counters also give the particles of the last frame timed.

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
#include "engine/runtime/runtime.h"
#include "engine/runtime/scene_system.h"
#include "game/flow/game_controller.h"
#include "game/swarm/midges_controller.h"

namespace {

constexpr uint64_t kSeed = 7;
constexpr int kSwarm = 1900;  // frames are timed from this count on
constexpr int kMaxTimedFrames = 400;

// The shipped assets with the swarm level in place of the first level.
class SwarmAssets {
public:
    SwarmAssets() : _folder(std::filesystem::temp_directory_path() / ("midges-bench-swarm-" + std::to_string(getpid()))) {
        std::filesystem::remove_all(_folder);
        std::filesystem::create_directories(_folder);
        std::filesystem::copy(engine::DefaultAssetDirectory(), _folder / "assets", std::filesystem::copy_options::recursive);
        std::filesystem::copy_file(std::filesystem::path(MIDGES_BENCH_RENDER_DATA) / "swarm_level.json",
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
    explicit TimedAttempt(engine::Runtime& runtime) : _play({.attempts = 1, .seed = kSeed}, runtime) {}

    void BeforeFrame(engine::Runtime& runtime, int frame) override {
        glFinish();
        const auto now = std::chrono::steady_clock::now();
        if (_timing) _frames.push_back(std::chrono::duration<double, std::milli>(now - _start).count());
        _timing = SwarmCount() >= kSwarm && _frames.size() < kMaxTimedFrames;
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
    bool _timing = false;
    int _swarm = 0;  // at the last frame timed
};

double Percentile(std::vector<double>& values, double p) {
    std::sort(values.begin(), values.end());
    return values[static_cast<size_t>(p * static_cast<double>(values.size() - 1))];
}

void BM_FramesWithTheSwarmAt2000(benchmark::State& state) {
    midges_app::RegisterAllTypes();
    for (auto _ : state) {
        const SwarmAssets files;
        midges_app::DesktopHost host({.assetDirectory = files.Assets(), .offscreen = true});
        backend::DiskDataStore store(files.Data());
        engine::RuntimeOptions options;
        options.platform = host.MakePlatform();
        options.dataStore = &store;
        options.seed = kSeed;
        options.consoleLog = false;
        engine::Runtime runtime(options);
        runtime.GetScenes().LoadNow("InitScene");
        TimedAttempt attempt(runtime);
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
BENCHMARK(BM_FramesWithTheSwarmAt2000)->Iterations(1)->Unit(benchmark::kSecond);

}  // namespace
