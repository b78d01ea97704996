// 10,000 attempts of the player stand-in in one process, as `midges --headless --autoplay
// --attempts 10000` plays them: the first 1,000 warm up, and each benchmark iteration is one of
// the other 9,000. The counter rss_per_attempt_kb is the growth of the resident set per attempt
// over those (goal: flat, < 0.1 KB); event_log_kb is what the analytics log holds on disk at the
// end. About two minutes in a release build.

#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <ostream>
#include <streambuf>
#include <string>

#include "analytics/sdk/analytics_sdk.h"
#include "app/attempts_run.h"
#include "app/registration.h"
#include "backends/disk/disk_data_store.h"
#include "backends/disk/disk_file_source.h"
#include "engine/runtime/asset_directory.h"
#include "engine/runtime/runtime.h"
#include "engine/runtime/scene_system.h"
#include "engine/time/clock.h"

namespace {

constexpr int kWarmUpAttempts = 1000;
constexpr int kMeasuredAttempts = 9000;
constexpr float kFrameTime = 1.0f / 60.0f;

double ResidentKb() {
    std::ifstream statm("/proc/self/statm");
    long pages = 0;
    long resident = 0;
    statm >> pages >> resident;
    return static_cast<double>(resident) * static_cast<double>(::sysconf(_SC_PAGESIZE)) / 1024.0;
}

double FileKb(const std::filesystem::path& file) {
    std::error_code missing;
    const std::uintmax_t bytes = std::filesystem::file_size(file, missing);
    return missing ? 0.0 : static_cast<double>(bytes) / 1024.0;
}

// Counts the lines the run prints, one per finished attempt.
class LineCounter final : public std::streambuf {
public:
    int Lines() const { return _lines; }

protected:
    int_type overflow(int_type c) override {
        if (c == '\n') ++_lines;
        return traits_type::not_eof(c);
    }

private:
    int _lines = 0;
};

class Soak {
public:
    Soak()
        : _data(std::filesystem::temp_directory_path() / ("midges-bench-soak-" + std::to_string(::getpid()))),
          _store(_data) {
        midges_app::RegisterAllTypes();
        engine::RuntimeOptions options;
        options.seed = 1;
        options.consoleLog = false;
        options.dataStore = &_store;
        options.platform.files = &_files;
        _runtime.emplace(options);
        midges_app::AttemptsOptions attempts;
        attempts.attempts = kWarmUpAttempts + kMeasuredAttempts;
        attempts.seed = 1;
        attempts.report = &_report;
        _run.emplace(attempts, *_runtime);
        _runtime->GetScenes().LoadNow("InitScene");
    }
    ~Soak() {
        _run.reset();
        _runtime.reset();
        std::error_code ignored;
        std::filesystem::remove_all(_data, ignored);
    }
    Soak(const Soak&) = delete;
    Soak& operator=(const Soak&) = delete;

    // Runs frames until one more attempt has ended.
    void PlayAttempt() {
        const int ended = _lines.Lines();
        while (_lines.Lines() == ended) {
            _run->BeforeFrame(*_runtime, _runtime->GetClock().FrameCount() + 1);
            _runtime->Frame(kFrameTime);
        }
    }
    double EventLogKb() const {
        return FileKb(_data / midges::AnalyticsSdk::kEventLogName) +
               FileKb(_data / midges::AnalyticsSdk::kRotatedEventLogName);
    }

private:
    std::filesystem::path _data;
    backend::DiskDataStore _store;
    backend::DiskFileSource _files{engine::DefaultAssetDirectory()};
    LineCounter _lines;
    std::ostream _report{&_lines};
    std::optional<engine::Runtime> _runtime;
    std::optional<midges_app::AttemptsRun> _run;
};

void BM_TenThousandAttempts(benchmark::State& state) {
    Soak soak;
    for (int i = 0; i < kWarmUpAttempts; ++i) soak.PlayAttempt();
    const double warm = ResidentKb();
    for (auto _ : state) soak.PlayAttempt();
    const double end = ResidentKb();
    state.counters["rss_after_warm_up_mb"] = warm / 1024.0;
    state.counters["rss_at_end_mb"] = end / 1024.0;
    state.counters["rss_per_attempt_kb"] = (end - warm) / static_cast<double>(state.iterations());
    state.counters["event_log_kb"] = soak.EventLogKb();
}
BENCHMARK(BM_TenThousandAttempts)->Iterations(kMeasuredAttempts)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
