// Frame times of the headless game waiting at the start screen, with the network monitor off and
// then on, probing a loopback listener through the POSIX probe whose resolver takes 2 s per
// lookup, measured in one run: the mean ratio (target about 1) and the slowest frame of each
// phase (a frame that waited on the lookup would take 2 s). Nothing leaves the machine.

#include <arpa/inet.h>
#include <benchmark/benchmark.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <memory>
#include <stdexcept>
#include <thread>

#include "analytics/analytics_types.h"
#include "backends/disk/disk_file_source.h"
#include "backends/posix/posix_network_probe.h"
#include "engine/physics/physics_types.h"
#include "engine/render/render_types.h"
#include "engine/runtime/asset_directory.h"
#include "engine/runtime/runtime.h"
#include "engine/runtime/scene_system.h"
#include "engine/scene/world.h"
#include "engine/ui/ui_types.h"
#include "framework/boot/framework_types.h"
#include "framework/boot/tarnel_settings.h"
#include "framework/network/network_manager.h"
#include "game/flow/game_controller.h"
#include "game/game_types.h"

namespace {

using Clock = std::chrono::steady_clock;
// This is the game time passed to each frame, fixed whatever the frame really costs, so both
// phases simulate equal steps.
constexpr float kFrameTime = 1.0f / 60.0f;

// Nothing here calls accept: the kernel completes TCP handshakes for a listening socket by itself,
// which is all a connect probe needs.
class Listener {
public:
    Listener() : _fd(::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0)) {
        // The zeroed address leaves sin_port at 0, so bind takes a free port chosen by the kernel,
        // and getsockname then reads back which one it was.
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t length = sizeof address;
        if (::bind(_fd, reinterpret_cast<sockaddr*>(&address), length) != 0 ||
            ::getsockname(_fd, reinterpret_cast<sockaddr*>(&address), &length) != 0 || ::listen(_fd, 64) != 0) {
            throw std::runtime_error("network bench: cannot listen on 127.0.0.1");
        }
        port = ntohs(address.sin_port);
    }
    ~Listener() { ::close(_fd); }
    // The object owns the descriptor, and a copy would close it a second time.
    Listener(const Listener&) = delete;
    Listener& operator=(const Listener&) = delete;
    uint16_t port = 0;

private:
    int _fd;
};

// Times are in seconds; the mean frame is total / frames.
struct Phase {
    double total = 0.0;
    double slowest = 0.0;
    int frames = 0;
};

// Runs frames back to back with no pacing until the wall-clock span is over. The deadline is
// checked only between frames, so a frame that blocks is still counted in full and the phase
// overruns. At 1 ms a frame, 2 s gives about 2,000 frames, or 33 s of game time.
Phase RunFor(engine::Runtime& runtime, std::chrono::milliseconds span) {
    Phase phase;
    const auto end = Clock::now() + span;
    while (Clock::now() < end) {
        const auto begin = Clock::now();
        runtime.Frame(kFrameTime);
        const double spent = std::chrono::duration<double>(Clock::now() - begin).count();
        phase.total += spent;
        phase.slowest = std::max(phase.slowest, spent);
        ++phase.frames;
    }
    return phase;
}

void BM_FramesWithTheMonitorOnAndASlowResolver(benchmark::State& state) {
    Listener listener;
    std::atomic<int> lookups{0};
    backend::PosixProbeOptions options;
    options.pingMethods = {backend::PingMethod::Tcp};
    options.resolver = [&lookups](const std::string& host) {
        std::this_thread::sleep_for(std::chrono::seconds(2));
        // Counted after the sleep, so a lookup still waiting when the counter is read is left out.
        ++lookups;
        return backend::SystemResolver(host);
    };
    backend::PosixNetworkProbe probe(options);
    engine::RegisterUiTypes();
    engine::RegisterRenderTypes();
    engine::RegisterPhysicsTypes();
    tarnel::RegisterFrameworkTypes();
    midges::RegisterGameTypes();
    midges::RegisterAnalyticsTypes();
    engine::RuntimeOptions runtimeOptions;
    runtimeOptions.consoleLog = false;
    // The runtime options hold plain pointers to the probe and the file source; both are declared
    // before the runtime and so are destroyed after it.
    runtimeOptions.platform.network = &probe;
    backend::DiskFileSource files(engine::DefaultAssetDirectory());
    runtimeOptions.platform.files = &files;
    engine::Runtime runtime(runtimeOptions);
    runtime.GetScenes().LoadNow("InitScene");
    // 600 frames of 1/60 s give the game 10 s of its own time to reach the start screen, outside
    // the timed phases.
    for (int i = 0; i < 600; ++i) runtime.Frame(kFrameTime);
    const midges::GameController* game = midges::GameController::Instance();
    if (game == nullptr || game->GameState() != midges::GameState::TapToStart) {
        state.SkipWithError("the game did not reach TapToStart");
        return;
    }
    Phase off;
    Phase on;
    for (auto _ : state) {
        // This phase must come first, since the manager added below stays in the world.
        off = RunFor(runtime, std::chrono::seconds(2));
        const std::shared_ptr<tarnel::TarnelSettings>& settings = tarnel::TarnelSettings::Instance();
        // The settings are filled in before the component exists, so it can't start with another
        // host or port.
        settings->networkProbeHost = "127.0.0.1";
        settings->networkProbePorts = {listener.port};
        runtime.GetWorld().CreateObject("NetworkManager").AddComponent<tarnel::NetworkManager>();
        // Two lookups in a row take 4 s, so 4.5 s leaves room for both to finish.
        on = RunFor(runtime, std::chrono::milliseconds(4500));
    }
    const double offMean = off.total / off.frames;
    const double onMean = on.total / on.frames;
    state.counters["off_frame_us"] = offMean * 1e6;
    state.counters["on_frame_us"] = onMean * 1e6;
    state.counters["ratio"] = onMean / offMean;
    state.counters["off_slowest_us"] = off.slowest * 1e6;
    state.counters["on_slowest_us"] = on.slowest * 1e6;
    state.counters["lookups"] = lookups.load();
    // Stored as 1 or 0, it tells whether the monitor had a connection at the end of the run.
    state.counters["connected"] = tarnel::NetworkManager::Instance()->HasConnection();
}
// One iteration only: in a second, the "off" phase would run with the first one's manager still
// present.
BENCHMARK(BM_FramesWithTheMonitorOnAndASlowResolver)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
