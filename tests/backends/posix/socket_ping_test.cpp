/*
 * Pings loopback addresses over real sockets, by TCP and by ICMP echo. A ping is started by its
 * constructor and then polled through IsDone, while Method tells which of the listed methods
 * carries it and Time gives the round trip or the wait so far. MayOpen finds out beforehand which
 * ICMP sockets this process can have, so that the expectations fit the machine.
 */
#include "backends/posix/socket_ping.h"

#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <array>
#include <vector>

#include "loopback.h"

namespace {

using backend::PingMethod;
using backend::SocketPing;
using posix_tests::LoopbackPort;
using posix_tests::WaitFor;

constexpr std::array kTcpOnly{PingMethod::Tcp};

// Opens the very kind of socket the method needs and closes it again, as the right to do so
// depends on the process and the system. Every method but IcmpDatagram is tried as a raw socket,
// so the answer means nothing for Tcp.
bool MayOpen(PingMethod method, int family) {
    const int type = method == PingMethod::IcmpDatagram ? SOCK_DGRAM : SOCK_RAW;
    const int fd = ::socket(family, type, family == AF_INET6 ? int{IPPROTO_ICMPV6} : int{IPPROTO_ICMP});
    if (fd < 0) return false;
    ::close(fd);
    return true;
}

TEST(SocketPing, TcpIsAnsweredByALoopbackListenerOnAnyOfThePorts) {
    LoopbackPort listener(true);
    // The closed port comes first, so its refusal must not keep the listener's answer from
    // counting.
    const std::array<uint16_t, 2> ports{posix_tests::ClosedPort(), listener.Port()};
    SocketPing ping("127.0.0.1", kTcpOnly, ports);
    ASSERT_TRUE(WaitFor([&] { return ping.IsDone(); }));
    EXPECT_EQ(ping.Method(), PingMethod::Tcp);
    const int roundTrip = ping.Time();
    EXPECT_GE(roundTrip, 0);
    EXPECT_EQ(ping.Time(), roundTrip) << "a done ping keeps its round trip";
}

// A refusal is no answer: the ping stays pending and its time is the time waited so far.
TEST(SocketPing, UnansweredPingsStayPendingWhileTheirTimeGrows) {
    const uint16_t closed = posix_tests::ClosedPort();
    struct Case {
        const char* name;
        const char* address;
        std::vector<uint16_t> ports;
    };
    const Case cases[] = {
        {"closed port", "127.0.0.1", {closed}},
        {"no ports", "127.0.0.1", {}},
        {"not an address", "probe.invalid", {closed}},
    };
    for (const Case& c : cases) {
        SocketPing ping(c.address, kTcpOnly, c.ports);
        const int first = ping.Time();
        // With a first reading of 3 this waits for 23 or more, which leaves a wrong answer time to
        // show before IsDone is checked.
        ASSERT_TRUE(WaitFor([&] { return ping.Time() >= first + 20; })) << c.name;
        EXPECT_FALSE(ping.IsDone()) << c.name;
    }
}

TEST(SocketPing, IcmpEchoToLoopbackIsAnswered) {
    struct Case {
        PingMethod method;
        const char* address;
        int family;
    };
    const Case cases[] = {{PingMethod::IcmpDatagram, "127.0.0.1", AF_INET},
                          {PingMethod::IcmpRaw, "127.0.0.1", AF_INET},
                          {PingMethod::IcmpDatagram, "::1", AF_INET6},
                          {PingMethod::IcmpRaw, "::1", AF_INET6}};
    int tried = 0;
    for (const Case& c : cases) {
        if (!MayOpen(c.method, c.family)) continue;
        ++tried;
        const std::array methods{c.method};
        SocketPing ping(c.address, methods, {});
        EXPECT_EQ(ping.Method(), c.method);
        EXPECT_TRUE(WaitFor([&] { return ping.IsDone(); })) << c.address << " method " << static_cast<int>(c.method);
    }
    if (tried == 0) GTEST_SKIP() << "this process may open no ICMP socket";
}

// The first method whose socket opens carries the ping; TCP is always there as the last one.
TEST(SocketPing, FallsBackToTheFirstMethodTheSystemAllows) {
    LoopbackPort listener(true);
    const std::array ports{listener.Port()};
    const std::array methods{PingMethod::IcmpDatagram, PingMethod::IcmpRaw, PingMethod::Tcp};
    PingMethod expected = PingMethod::Tcp;
    // Checked from the least to the most preferred: if both kinds may open, the datagram line
    // overwrites the raw one, matching the order of methods.
    if (MayOpen(PingMethod::IcmpRaw, AF_INET)) expected = PingMethod::IcmpRaw;
    if (MayOpen(PingMethod::IcmpDatagram, AF_INET)) expected = PingMethod::IcmpDatagram;
    SocketPing ping("127.0.0.1", methods, ports);
    EXPECT_EQ(ping.Method(), expected);
    EXPECT_TRUE(WaitFor([&] { return ping.IsDone(); }));
}

}  // namespace
