#pragma once
// Loopback endpoints for probe tests: nothing they do leaves the machine.

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <cstdint>
#include <functional>
#include <stdexcept>
#include <thread>

namespace posix_tests {

// A TCP socket bound to 127.0.0.1 on a port of the system's choice; listening or not.
class LoopbackPort {
public:
    explicit LoopbackPort(bool listening) : _fd(::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0)) {
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t length = sizeof address;
        if (_fd < 0 || ::bind(_fd, reinterpret_cast<sockaddr*>(&address), length) != 0 ||
            ::getsockname(_fd, reinterpret_cast<sockaddr*>(&address), &length) != 0 ||
            (listening && ::listen(_fd, 8) != 0)) {
            throw std::runtime_error("loopback port: cannot bind 127.0.0.1");
        }
        _port = ntohs(address.sin_port);
    }
    ~LoopbackPort() { Close(); }
    LoopbackPort(const LoopbackPort&) = delete;
    LoopbackPort& operator=(const LoopbackPort&) = delete;

    uint16_t Port() const { return _port; }
    // The port stays known but refuses connections from now on.
    void Close() {
        if (_fd >= 0) ::close(_fd);
        _fd = -1;
    }

private:
    int _fd;
    uint16_t _port = 0;
};

// A port nothing listens on: bound for a moment to learn a free number, then let go.
inline uint16_t ClosedPort() {
    return LoopbackPort(false).Port();
}

// Real time, for what runs on other threads; a deadline against hangs, never a measurement.
inline bool WaitFor(const std::function<bool()>& condition,
                    std::chrono::milliseconds limit = std::chrono::seconds(10)) {
    const auto end = std::chrono::steady_clock::now() + limit;
    while (!condition()) {
        if (std::chrono::steady_clock::now() > end) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
}

}  // namespace posix_tests
