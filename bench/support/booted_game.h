#pragma once
// What the benchmarks that play a whole attempt share: the program booted headless from the
// start-up scene into a game scene, as `midges --headless` does, on saved data of its own and
// with every type the program registers, up to the first tap; the attempt played from that tap
// to its result; and such attempts timed against the clock on the wall.

#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>
#include <string_view>

#include "backends/disk/disk_data_store.h"
#include "backends/disk/disk_file_source.h"
#include "engine/runtime/asset_directory.h"
#include "engine/runtime/runtime.h"
#include "framework/scenes/scene_name.h"
#include "game/flow/game_controller.h"
#include "support/bench_directory.h"

namespace bench_support {

inline constexpr float kFrameTime = 1.0f / 60.0f;

class BootedGame {
public:
    // Boots into `scene` on saved data in a fresh BenchDirectory(`dataFolder`) and runs frames
    // until the game waits for the tap, then one more, in which the gates and blocks draw their
    // values. Throws when the game does not get there within 600 frames.
    BootedGame(std::string_view dataFolder, tarnel::SceneName scene);

    engine::Runtime& Runtime() { return *_runtime; }
    static midges::GameController& Game() { return *midges::GameController::Instance(); }

    // Taps and holds still until the result, for `frameLimit` frames at the most; returns the
    // frames run.
    int PlayToResult(int frameLimit);

private:
    BenchDirectory _data;
    backend::DiskDataStore _dataStore;
    backend::DiskFileSource _files{engine::DefaultAssetDirectory()};
    std::unique_ptr<engine::Runtime> _runtime;
};

// Game seconds and wall seconds of the attempts a benchmark played, summed.
struct AttemptTimes {
    double simulated = 0.0;
    double wall = 0.0;
};

// Each iteration makes an attempt with `make()` (a pointer to something with `int Play()`, which
// returns the frames it ran), plays it and hands it to `after`; only the play is timed.
template <class Make, class After>
AttemptTimes TimeAttempts(benchmark::State& state, Make make, After after) {
    AttemptTimes times;
    for (auto _ : state) {
        state.PauseTiming();
        auto attempt = make();
        state.ResumeTiming();
        const auto begin = std::chrono::steady_clock::now();
        const int frames = attempt->Play();
        const std::chrono::duration<double> spent = std::chrono::steady_clock::now() - begin;
        state.PauseTiming();
        times.simulated += frames * static_cast<double>(kFrameTime);
        times.wall += spent.count();
        after(*attempt);
        attempt.reset();
        state.ResumeTiming();
    }
    return times;
}

}  // namespace bench_support
