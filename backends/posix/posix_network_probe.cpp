/*
 * Runs each host lookup on its own thread and starts pings. Lookup gives the worker, the returned
 * ThreadedLookup and the probe's _workers a share of one LookupState; the worker fills it under
 * the mutex, and the caller polls IsDone before asking for Addresses. Finished threads are joined
 * at the next Lookup, the rest in the destructor.
 */
#include "backends/posix/posix_network_probe.h"

#include <netdb.h>
#include <sys/socket.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <stdexcept>

namespace backend {

struct PosixNetworkProbe::LookupState {
    mutable std::mutex mutex;
    bool done = false;
    std::vector<std::string> addresses;
    std::string error;  // empty when the lookup succeeded
};

namespace {

// Shares only the state, so it may be dropped before the worker finishes or outlive the probe.
class ThreadedLookup final : public engine::HostLookup {
public:
    explicit ThreadedLookup(std::shared_ptr<PosixNetworkProbe::LookupState> state) : _state(std::move(state)) {}

    bool IsDone() const override {
        std::lock_guard lock(_state->mutex);
        return _state->done;
    }
    std::vector<std::string> Addresses() const override {
        std::lock_guard lock(_state->mutex);
        if (!_state->done) throw std::logic_error("host lookup: the addresses were asked for before it was done");
        // The worker's failure was stored as text and is thrown here, on the caller's thread.
        if (!_state->error.empty()) throw std::runtime_error(_state->error);
        return _state->addresses;
    }

private:
    std::shared_ptr<PosixNetworkProbe::LookupState> _state;
};

std::string LookupError(const std::string& host, int code) {
    // EAI_SYSTEM means the real reason is in errno, so nothing may overwrite errno before this
    // line.
    const std::string reason = code == EAI_SYSTEM ? std::strerror(errno) : ::gai_strerror(code);
    return "host lookup of '" + host + "' failed: " + reason;
}

}  // namespace

std::vector<std::string> SystemResolver(const std::string& host) {
    addrinfo hints{};
    hints.ai_socktype = SOCK_STREAM;  // one entry per address, not one per socket type
    addrinfo* found = nullptr;
    if (const int code = ::getaddrinfo(host.c_str(), nullptr, &hints, &found); code != 0) {
        throw std::runtime_error(LookupError(host, code));
    }
    std::vector<std::string> addresses;
    for (const addrinfo* entry = found; entry != nullptr; entry = entry->ai_next) {
        char text[NI_MAXHOST];
        if (::getnameinfo(entry->ai_addr, entry->ai_addrlen, text, sizeof text, nullptr, 0, NI_NUMERICHOST) != 0) {
            continue;
        }
        // Skips repeats while keeping the resolver's order: A, B, A becomes A, B.
        if (std::find(addresses.begin(), addresses.end(), text) == addresses.end()) addresses.emplace_back(text);
    }
    ::freeaddrinfo(found);
    return addresses;
}

PosixNetworkProbe::PosixNetworkProbe(PosixProbeOptions options) : _options(std::move(options)) {}

PosixNetworkProbe::~PosixNetworkProbe() {
    for (Worker& worker : _workers) worker.thread.join();
}

std::unique_ptr<engine::HostLookup> PosixNetworkProbe::Lookup(std::string_view host) {
    JoinFinished();
    auto state = std::make_shared<LookupState>();
    // The resolver and host are copied in, since the caller's string_view may end before the
    // thread does. An exception leaving the thread would terminate the program, so all are caught
    // and kept as text.
    std::thread thread([state, resolver = _options.resolver, host = std::string(host)] {
        std::vector<std::string> addresses;
        std::string error;
        try {
            addresses = resolver(host);
        } catch (const std::exception& failure) {
            error = failure.what();
            // An empty error means success, so a failure without a message needs one.
            if (error.empty()) error = "host lookup of '" + host + "' failed";
        } catch (...) {
            error = "host lookup of '" + host + "' failed with an unknown error";
        }
        // Locked only once the resolver has returned, so polling does not wait for the lookup
        // itself.
        std::lock_guard lock(state->mutex);
        state->addresses = std::move(addresses);
        state->error = std::move(error);
        state->done = true;
    });
    _workers.push_back({state, std::move(thread)});
    return std::make_unique<ThreadedLookup>(std::move(state));
}

std::unique_ptr<engine::Ping> PosixNetworkProbe::StartPing(std::string_view address,
                                                           std::span<const uint16_t> tcpPorts) {
    return std::make_unique<SocketPing>(address, _options.pingMethods, tcpPorts);
}

void PosixNetworkProbe::JoinFinished() {
    std::erase_if(_workers, [](Worker& worker) {
        {
            std::lock_guard lock(worker.state->mutex);
            if (!worker.state->done) return false;
        }
        worker.thread.join();
        return true;
    });
}

}  // namespace backend
