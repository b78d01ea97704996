#pragma once
// Host lookup and ping on the operating system's resolver and sockets. A lookup runs the
// resolver on a worker thread of its own and hands the answer over through state the frame
// polls; the worker touches neither the trace, the log nor the world. Pings are SocketPings.

#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "backends/posix/socket_ping.h"
#include "engine/platform/network_probe.h"

namespace backend {

// The addresses of `host` in text form, possibly none; throws std::runtime_error with the
// resolver's message when the lookup fails. Runs on a worker thread.
using Resolver = std::function<std::vector<std::string>(const std::string& host)>;

// getaddrinfo: every address of every family, in the resolver's order, each once.
std::vector<std::string> SystemResolver(const std::string& host);

struct PosixProbeOptions {
    Resolver resolver = SystemResolver;
    std::vector<PingMethod> pingMethods{PingMethod::IcmpDatagram, PingMethod::IcmpRaw, PingMethod::Tcp};
};

class PosixNetworkProbe final : public engine::NetworkProbe {
public:
    explicit PosixNetworkProbe(PosixProbeOptions options = {});
    // Waits for lookups still running: a resolver cannot be interrupted.
    ~PosixNetworkProbe() override;
    PosixNetworkProbe(const PosixNetworkProbe&) = delete;
    PosixNetworkProbe& operator=(const PosixNetworkProbe&) = delete;

    std::unique_ptr<engine::HostLookup> Lookup(std::string_view host) override;
    std::unique_ptr<engine::Ping> StartPing(std::string_view address, std::span<const uint16_t> tcpPorts) override;

    struct LookupState;

private:
    struct Worker {
        std::shared_ptr<LookupState> state;
        std::thread thread;
    };
    void JoinFinished();

    PosixProbeOptions _options;
    std::vector<Worker> _workers;
};

}  // namespace backend
