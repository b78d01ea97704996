#include "backends/posix/socket_ping.h"

#include <arpa/inet.h>
#include <netdb.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/eventfd.h>
#include <sys/socket.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <cstring>
#include <string>

namespace backend {
namespace {

constexpr uint8_t kEchoRequestV4 = 8;
constexpr uint8_t kEchoReplyV4 = 0;
constexpr uint8_t kEchoRequestV6 = 128;
constexpr uint8_t kEchoReplyV6 = 129;
constexpr std::size_t kIcmpHeader = 8;
constexpr std::string_view kPayload = "midges probe....";

std::atomic<uint16_t> g_nextSequence{1};

uint16_t Checksum(std::span<const uint8_t> bytes) {
    uint32_t sum = 0;
    for (std::size_t i = 0; i + 1 < bytes.size(); i += 2) sum += static_cast<uint32_t>(bytes[i] << 8 | bytes[i + 1]);
    if (bytes.size() % 2 != 0) sum += static_cast<uint32_t>(bytes.back() << 8);
    while (sum >> 16) sum = (sum & 0xffff) + (sum >> 16);
    return static_cast<uint16_t>(~sum);
}

void PutWord(uint8_t* at, uint16_t value) {
    at[0] = static_cast<uint8_t>(value >> 8);
    at[1] = static_cast<uint8_t>(value & 0xff);
}

uint16_t Word(const uint8_t* at) { return static_cast<uint16_t>(at[0] << 8 | at[1]); }

}  // namespace

struct SocketPing::Target {
    sockaddr_storage address{};
    socklen_t length = 0;
    int family = AF_UNSPEC;
};

SocketPing::SocketPing(std::string_view address, std::span<const PingMethod> methods,
                       std::span<const uint16_t> tcpPorts) {
    addrinfo hints{};
    hints.ai_flags = AI_NUMERICHOST;  // a text that is no address is refused without a query
    addrinfo* found = nullptr;
    if (::getaddrinfo(std::string(address).c_str(), nullptr, &hints, &found) != 0) return;
    Target target;
    std::memcpy(&target.address, found->ai_addr, found->ai_addrlen);
    target.length = found->ai_addrlen;
    target.family = found->ai_family;
    ::freeaddrinfo(found);
    _ipv6 = target.family == AF_INET6;
    _id = static_cast<uint16_t>(::getpid());
    _sequence = g_nextSequence.fetch_add(1);

    for (PingMethod method : methods) {
        if (method == PingMethod::Tcp) {
            _method = method;
            ConnectPorts(target, tcpPorts);
            break;
        }
        if (SendEcho(target, method)) break;
    }
    if (IsDone() || _sockets.empty()) return;
    _cancel = UniqueFd(::eventfd(0, EFD_CLOEXEC));
    if (!_cancel) return;
    _waiter = std::thread([this] { WaitForAnswer(); });
}

SocketPing::~SocketPing() {
    if (_waiter.joinable()) {
        const uint64_t one = 1;
        [[maybe_unused]] const ssize_t written = ::write(_cancel.Get(), &one, sizeof one);
        _waiter.join();
    }
}

int SocketPing::Time() const {
    if (IsDone()) return _roundTrip.load(std::memory_order_relaxed);
    return static_cast<int>(std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - _start).count());
}

// False when the system refuses this kind of socket, so the next method is tried.
bool SocketPing::SendEcho(const Target& target, PingMethod method) {
    const int type = method == PingMethod::IcmpDatagram ? SOCK_DGRAM : SOCK_RAW;
    const int protocol = _ipv6 ? int{IPPROTO_ICMPV6} : int{IPPROTO_ICMP};
    UniqueFd socket(::socket(target.family, type | SOCK_NONBLOCK | SOCK_CLOEXEC, protocol));
    if (!socket) return false;
    _method = method;
    std::array<uint8_t, kIcmpHeader + kPayload.size()> packet{};
    packet[0] = _ipv6 ? kEchoRequestV6 : kEchoRequestV4;
    PutWord(&packet[4], _id);
    PutWord(&packet[6], _sequence);
    std::memcpy(&packet[kIcmpHeader], kPayload.data(), kPayload.size());
    // The kernel sums ICMPv6 itself; ICMP over IPv4 on a raw socket is ours to sum.
    if (!_ipv6) PutWord(&packet[2], Checksum(packet));
    _start = Clock::now();
    const ssize_t sent = ::sendto(socket.Get(), packet.data(), packet.size(), 0,
                                  reinterpret_cast<const sockaddr*>(&target.address), target.length);
    // An echo that cannot leave (no route) is a ping that gets no answer.
    if (sent == static_cast<ssize_t>(packet.size())) _sockets.push_back(std::move(socket));
    return true;
}

void SocketPing::ConnectPorts(const Target& target, std::span<const uint16_t> tcpPorts) {
    _start = Clock::now();
    for (uint16_t port : tcpPorts) {
        Target withPort = target;
        if (_ipv6) {
            reinterpret_cast<sockaddr_in6*>(&withPort.address)->sin6_port = htons(port);
        } else {
            reinterpret_cast<sockaddr_in*>(&withPort.address)->sin_port = htons(port);
        }
        UniqueFd socket(::socket(target.family, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0));
        if (!socket) continue;
        if (::connect(socket.Get(), reinterpret_cast<const sockaddr*>(&withPort.address), withPort.length) == 0) {
            Answered();
            return;
        }
        if (errno == EINPROGRESS) _sockets.push_back(std::move(socket));
    }
}

void SocketPing::Answered() {
    const auto roundTrip = std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - _start);
    _roundTrip.store(static_cast<int>(roundTrip.count()), std::memory_order_relaxed);
    _done.store(true, std::memory_order_release);
}

// On the ping's thread: touches nothing but its sockets and the two atomics.
void SocketPing::WaitForAnswer() {
    std::vector<pollfd> fds;
    fds.push_back({_cancel.Get(), POLLIN, 0});
    const short waitFor = _method == PingMethod::Tcp ? POLLOUT : POLLIN;
    for (const UniqueFd& socket : _sockets) fds.push_back({socket.Get(), waitFor, 0});
    while (true) {
        if (::poll(fds.data(), fds.size(), -1) < 0) {
            if (errno == EINTR) continue;
            return;
        }
        if (fds[0].revents != 0) return;
        if (_method == PingMethod::Tcp) {
            TakeConnections(fds);
        } else if ((fds[1].revents & (POLLHUP | POLLNVAL)) != 0) {
            fds[1].fd = -1;
        } else if (fds[1].revents != 0 && ReadEchoReply()) {
            Answered();
        }
        if (IsDone()) return;
    }
}

// Reads what has arrived; true once it held our echo's reply. A raw socket sees every ICMP
// packet of the host, our own request on loopback among them.
bool SocketPing::ReadEchoReply() {
    std::array<uint8_t, 1500> buffer{};
    while (true) {
        const ssize_t length = ::recv(_sockets.front().Get(), buffer.data(), buffer.size(), 0);
        // A pending socket error is taken by the read that reports it.
        if (length < 0) return false;
        const uint8_t* icmp = buffer.data();
        std::size_t size = static_cast<std::size_t>(length);
        // Only a raw IPv4 socket hands over the IP header.
        if (_method == PingMethod::IcmpRaw && !_ipv6) {
            const std::size_t header = static_cast<std::size_t>(buffer[0] & 0x0f) * 4;
            if (size < header) continue;
            icmp += header;
            size -= header;
        }
        if (size < kIcmpHeader) continue;
        const bool reply = icmp[0] == (_ipv6 ? kEchoReplyV6 : kEchoReplyV4);
        // An unprivileged socket's echo id is chosen by the kernel, which filters the replies.
        const bool ours = _method == PingMethod::IcmpDatagram || Word(&icmp[4]) == _id;
        if (reply && ours && Word(&icmp[6]) == _sequence) return true;
    }
}

void SocketPing::TakeConnections(std::vector<pollfd>& fds) {
    for (std::size_t i = 1; i < fds.size(); ++i) {
        if (fds[i].fd < 0 || fds[i].revents == 0) continue;
        int error = 0;
        socklen_t length = sizeof error;
        if (::getsockopt(fds[i].fd, SOL_SOCKET, SO_ERROR, &error, &length) == 0 && error == 0) {
            Answered();
            return;
        }
        fds[i].fd = -1;  // refused or unreachable: this port gives no answer
    }
}

}  // namespace backend
