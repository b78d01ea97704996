/*
 * Runs host lookups and a ping through the probe and checks what comes back. Lookup returns a
 * handle at once; the tests poll its IsDone through WaitFor and then read Addresses, which yields
 * the resolver's list or throws its error. The resolver comes in through the options, so the
 * lookup tests decide the answer and the moment it arrives.
 */
#include "backends/posix/posix_network_probe.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <atomic>
#include <stdexcept>
#include <string>
#include <vector>

#include "loopback.h"

namespace {

using backend::PosixNetworkProbe;
using backend::PosixProbeOptions;
using posix_tests::WaitFor;
using testing::ElementsAre;

// Numeric hosts resolve without asking any name server.
TEST(SystemResolver, NumericHostsResolveToThemselves) {
    EXPECT_THAT(backend::SystemResolver("127.0.0.1"), ElementsAre("127.0.0.1"));
    EXPECT_THAT(backend::SystemResolver("::1"), ElementsAre("::1"));
}

TEST(PosixNetworkProbe, LookupHandsTheResolversAnswerOver) {
    struct Case {
        const char* name;
        backend::Resolver resolver;
        std::vector<std::string> addresses;
        std::string error;  // what Addresses() throws
    };
    const Case cases[] = {
        {"addresses", [](const std::string&) { return std::vector<std::string>{"127.0.0.1", "::1"}; },
         {"127.0.0.1", "::1"}, ""},
        {"empty", [](const std::string&) { return std::vector<std::string>{}; }, {}, ""},
        {"failing",
         [](const std::string& host) -> std::vector<std::string> {
             // The host is part of the text, so the expected error also shows that Lookup passed
             // the name on to the resolver.
             throw std::runtime_error("no resolver for " + host);
         },
         {}, "no resolver for probe.test"},
        {"throwing something else", [](const std::string&) -> std::vector<std::string> { throw 7; }, {},
         "host lookup of 'probe.test' failed with an unknown error"},
    };
    for (const Case& c : cases) {
        PosixNetworkProbe probe(PosixProbeOptions{c.resolver});
        auto lookup = probe.Lookup("probe.test");
        ASSERT_TRUE(WaitFor([&] { return lookup->IsDone(); })) << c.name;
        if (c.error.empty()) {
            EXPECT_EQ(lookup->Addresses(), c.addresses) << c.name;
        } else {
            try {
                lookup->Addresses();
                ADD_FAILURE() << c.name << ": no error";
            } catch (const std::runtime_error& error) {
                // Even the resolver that throws the int 7 must surface as a runtime_error, with a
                // text that names the host.
                EXPECT_EQ(std::string(error.what()), c.error) << c.name;
            }
        }
    }
}

// A slow resolver keeps the lookup pending without holding the caller; a lookup dropped
// before its answer is harmless, and the probe waits for the resolver when it goes.
TEST(PosixNetworkProbe, ASlowResolverNeverHoldsTheCaller) {
    // The resolver captures both atomics by reference and touches them off the test's thread, so
    // they are declared outside the probe's scope and outlive it.
    std::atomic<bool> release{false};
    std::atomic<int> finished{0};
    PosixProbeOptions options;
    options.resolver = [&](const std::string&) {
        WaitFor([&] { return release.load(); });
        ++finished;
        return std::vector<std::string>{"127.0.0.1"};
    };
    {
        PosixNetworkProbe probe(options);
        auto kept = probe.Lookup("probe.test");
        probe.Lookup("probe.test").reset();
        EXPECT_FALSE(kept->IsDone());
        EXPECT_THROW(kept->Addresses(), std::logic_error);
        // Both resolver calls wait for this flag, so the kept lookup can finish only after it is
        // set.
        release = true;
        ASSERT_TRUE(WaitFor([&] { return kept->IsDone(); }));
        EXPECT_EQ(kept->Addresses(), std::vector<std::string>{"127.0.0.1"});
    }
    // Two calls count here, the kept lookup's and the dropped one's: dropping a handle does not
    // cancel its resolver call.
    EXPECT_EQ(finished, 2);
}

TEST(PosixNetworkProbe, PingsGoOutByTheConfiguredMethods) {
    posix_tests::LoopbackPort listener(true);
    PosixProbeOptions options;
    options.pingMethods = {backend::PingMethod::Tcp};
    PosixNetworkProbe probe(options);
    const std::array ports{listener.Port()};
    auto ping = probe.StartPing("127.0.0.1", ports);
    EXPECT_TRUE(WaitFor([&] { return ping->IsDone(); }));
}

}  // namespace
