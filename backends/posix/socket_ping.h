#pragma once
// A ping on the operating system's sockets: ICMP echo through an unprivileged ICMP socket where
// the system allows it, through a raw socket where the process may open one, else a TCP
// connection to the probe ports, where an accepted connection is the answer. The request goes
// out in the constructor without blocking; a thread of the ping's own waits for the answer,
// and the frame only reads what it stored. Destroying the ping stops the thread at once.

#include <poll.h>

#include <atomic>
#include <chrono>
#include <cstdint>
#include <optional>
#include <span>
#include <string_view>
#include <thread>
#include <vector>

#include "backends/posix/unique_fd.h"
#include "engine/platform/network_probe.h"

namespace backend {

enum class PingMethod { IcmpDatagram, IcmpRaw, Tcp };

class SocketPing final : public engine::Ping {
public:
    // Uses the first of `methods` whose socket the system lets this process open. A ping to a
    // text that is no numeric address, or that no method can send, never answers.
    SocketPing(std::string_view address, std::span<const PingMethod> methods, std::span<const uint16_t> tcpPorts);
    ~SocketPing() override;
    SocketPing(const SocketPing&) = delete;
    SocketPing& operator=(const SocketPing&) = delete;

    bool IsDone() const override { return _done.load(std::memory_order_acquire); }
    int Time() const override;
    // The method the ping went out by; none when it could not be sent at all.
    std::optional<PingMethod> Method() const { return _method; }

private:
    using Clock = std::chrono::steady_clock;
    struct Target;

    bool SendEcho(const Target& target, PingMethod method);
    void ConnectPorts(const Target& target, std::span<const uint16_t> tcpPorts);
    void Answered();
    void WaitForAnswer();
    bool ReadEchoReply();
    void TakeConnections(std::vector<pollfd>& fds);

    Clock::time_point _start = Clock::now();
    std::optional<PingMethod> _method;
    bool _ipv6 = false;
    uint16_t _id = 0;
    uint16_t _sequence = 0;
    std::vector<UniqueFd> _sockets;
    UniqueFd _cancel;
    std::atomic<bool> _done{false};
    std::atomic<int> _roundTrip{0};
    std::thread _waiter;
};

}  // namespace backend
