#pragma once
// Host lookup and ping for the internet-availability monitor. Both run without blocking the
// frame: the caller polls them once per frame until they are done.

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class HostLookup {
public:
    virtual ~HostLookup() = default;
    virtual bool IsDone() const = 0;
    // Once done: the host's addresses in text form, possibly none. Throws std::runtime_error
    // with the resolver's message when the lookup failed.
    virtual std::vector<std::string> Addresses() const = 0;
};

// Released by destroying it.
class Ping {
public:
    virtual ~Ping() = default;
    // True once the host answered.
    virtual bool IsDone() const = 0;
    // Whole milliseconds: the round trip once done, the time waited so far before.
    virtual int Time() const = 0;
};

class NetworkProbe {
public:
    virtual ~NetworkProbe() = default;
    virtual std::unique_ptr<HostLookup> Lookup(std::string_view host) = 0;
    // Where the platform may not send ICMP echo, a TCP connection accepted on one of `tcpPorts`
    // counts as the answer; a refused connection is no answer.
    virtual std::unique_ptr<Ping> StartPing(std::string_view address, std::span<const uint16_t> tcpPorts) = 0;
};

}  // namespace engine
