// The network monitor on the POSIX probe, against loopback endpoints only.

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <memory>
#include <thread>

#include "backends/posix/posix_network_probe.h"
#include "engine/runtime/runtime.h"
#include "engine/scene/world.h"
#include "framework/boot/tarnel_settings.h"
#include "framework/network/network_manager.h"
#include "loopback.h"

namespace {

using posix_tests::LoopbackPort;
using tarnel::NetworkManager;

class MonitorOnSockets : public ::testing::Test {
protected:
    void Start(backend::PosixProbeOptions options, uint16_t port) {
        probe = std::make_unique<backend::PosixNetworkProbe>(std::move(options));
        engine::RuntimeOptions runtimeOptions;
        runtimeOptions.consoleLog = false;
        runtimeOptions.platform.network = probe.get();
        runtime = std::make_unique<engine::Runtime>(runtimeOptions);
        settings->networkProbeHost = "127.0.0.1";
        settings->networkProbePorts = {port};
        tarnel::TarnelSettings::SetInstance(settings);
        monitor = &runtime->GetWorld().CreateObject("NetworkManager").AddComponent<NetworkManager>();
    }
    // Frames until the flag reads `connected`, a millisecond of real time apart; how many ran, or
    // -1 when ten seconds passed first.
    int FramesUntil(bool connected) {
        const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        for (int frames = 0; std::chrono::steady_clock::now() < end; ++frames) {
            if (monitor->HasConnection() == connected) return frames;
            runtime->Frame(engine::Runtime::kHeadlessFrameTime);
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return -1;
    }

    std::shared_ptr<tarnel::TarnelSettings> settings = std::make_shared<tarnel::TarnelSettings>();
    std::unique_ptr<backend::PosixNetworkProbe> probe;  // outlives the runtime
    std::unique_ptr<engine::Runtime> runtime;
    NetworkManager* monitor = nullptr;
};

// A refused connection is no answer: that ping ends on the time limit, five seconds on, while the
// frames go on. The first cycle's opening step runs inside AddComponent, so when the lookup thread
// and the loopback connect both finish before its first check, the flag is already true before
// any frame: that is allowed, and only a later cycle's change must wait for a frame.
TEST_F(MonitorOnSockets, TheFlagFollowsWhetherTheProbePortAcceptsConnections) {
    LoopbackPort listener(true);
    backend::PosixProbeOptions options;
    options.pingMethods = {backend::PingMethod::Tcp};
    Start(options, listener.Port());
    EXPECT_GE(FramesUntil(true), 0);
    listener.Close();
    EXPECT_GE(FramesUntil(false), 10);
    LoopbackPort another(true);
    settings->networkProbePorts = {another.Port()};
    EXPECT_GE(FramesUntil(true), 1);
}

// The resolver answers only once the main thread has run 120 frames: had any frame waited for
// the lookup, the resolver would have given up after two seconds unreleased.
TEST_F(MonitorOnSockets, FramesRunOnWhileTheResolverTakesItsTime) {
    LoopbackPort listener(true);
    std::atomic<bool> released{false};
    std::atomic<bool> answeredReleased{false};
    backend::PosixProbeOptions options;
    options.pingMethods = {backend::PingMethod::Tcp};
    options.resolver = [&](const std::string& host) {
        answeredReleased = posix_tests::WaitFor([&] { return released.load(); }, std::chrono::seconds(2));
        return backend::SystemResolver(host);
    };
    Start(options, listener.Port());
    runtime->RunFrames(120);
    EXPECT_FALSE(monitor->HasConnection());
    released = true;
    EXPECT_GE(FramesUntil(true), 1);
    EXPECT_TRUE(answeredReleased);
}

}  // namespace
