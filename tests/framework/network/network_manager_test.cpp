/*
 * Checks the connection monitor's cycle: look up a host, ping the address, announce a change of
 * state, pause for a second. A scripted probe gives the answers and tests advance the clock by
 * frames, so timings are exact and nothing touches a real network. Tests compare the announcements
 * collected in `heard` with the probe's counts of lookups and pings. The probe and the settings
 * have to be prepared before a monitor is created, because creation starts the first lookup.
 */
#include "framework/network/network_manager.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/platform/headless/scripted_probe.h"
#include "engine/runtime/time.h"
#include "framework/network/network_settings.h"
#include "framework/utilities/settings_part.h"
#include "support/runtime_fixture.h"

namespace {

using tarnel::NetworkManager;
using Answer = engine::ScriptedProbe::LookupAnswer;

constexpr const char* kHost = "probe.test";
// From a block reserved for documentation.
constexpr const char* kAddress = "192.0.2.7";
constexpr const char* kFailure = "host lookup of 'probe.test' failed: Temporary failure in name resolution";

// A monitor on the headless probe, which answers on the runtime's unscaled clock.
class NetworkManagerTest : public testing_support::RuntimeTest {
protected:
    NetworkManagerTest() {
        auto settings = std::make_shared<tarnel::NetworkSettings>();
        settings->networkProbeHost = kHost;
        tarnel::SettingsPart<tarnel::NetworkSettings>::Set(settings);
        // Two addresses are returned but a ping is scripted only for the first, which is the one
        // the tests expect to be used.
        Probe().ScriptLookup(kHost, {{kAddress, "192.0.2.8"}, std::nullopt, 0});
        Probe().ScriptPing(kAddress, 0.05);
    }

    NetworkManager& CreateMonitor() {
        NetworkManager& monitor = World().CreateObject("NetworkManager").AddComponent<NetworkManager>();
        // Subscribing after creation misses nothing: the first lookup has started by then, but an
        // announcement needs later frames.
        monitor.OnChangeInternetAvailability().Subscribe(
            tarnel::Callback<bool>([this](bool connected) { heard.push_back(connected); }));
        return monitor;
    }
    engine::ScriptedProbe& Probe() { return dynamic_cast<engine::ScriptedProbe&>(Engine().GetNetwork()); }
    // Turns seconds into frames at 60 per second; the added half rounds to the nearest frame, so
    // 1.9 s becomes 114.
    void Seconds(float seconds) { Frames(static_cast<int>(seconds * 60.0f + 0.5f)); }
    int Errors(const std::string& text) const { return log.Count(text); }

    std::vector<bool> heard;
};

TEST_F(NetworkManagerTest, ANetworkThatIsUpIsAnnouncedOnceWhenTheFirstPingAnswers) {
    NetworkManager& monitor = CreateMonitor();
    EXPECT_EQ(Probe().LookupCount(), 1) << "the first lookup starts on creation";
    // Two frames are about 0.033 s, short of the 0.05 s ping; two more make 0.067 s and take it
    // past the answer.
    Frames(2);
    EXPECT_FALSE(monitor.HasConnection()) << "the ping takes 0.05 s";
    Frames(2);
    EXPECT_TRUE(monitor.HasConnection());
    Seconds(5);
    EXPECT_EQ(heard, std::vector<bool>{true});
    EXPECT_EQ(Probe().LookupCount(), 5) << "a cycle is the ping plus one second";
    EXPECT_EQ(Probe().OpenPings(), 0) << "each ping is released";
    EXPECT_EQ(NetworkManager::Instance(), &monitor);
}

// From a connected monitor: a failing lookup is logged once per cycle, an empty one not at all;
// both announce false once.
TEST_F(NetworkManagerTest, ALookupWithoutAnAddressAnnouncesFalseOnce) {
    struct Case {
        const char* name;
        Answer answer;
        int errorsPerCycle;
    };
    const Case cases[] = {{"failing", {{}, kFailure, 0}, 1}, {"empty", {{}, std::nullopt, 0}, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Restart();
        heard.clear();
        log.Clear();
        // The fixture's constructor ran only once, before Restart, so the host and the script are
        // set again for each case.
        tarnel::SettingsPart<tarnel::NetworkSettings>::Instance()->networkProbeHost = kHost;
        Probe().ScriptLookup(kHost, {{kAddress}, std::nullopt, 0});
        CreateMonitor();
        // Long enough for the first ping to answer and short enough that the second lookup has not
        // started, so the new answer applies from the second cycle on.
        Seconds(0.5f);
        Probe().ScriptLookup(kHost, c.answer);
        const int pings = Probe().PingCount();
        // A cycle without a ping lasts just the one-second pause, so three lookups fall into this
        // span, hence three errors in the failing case.
        Seconds(3);
        EXPECT_EQ(heard, (std::vector<bool>{true, false}));
        EXPECT_EQ(Errors(kFailure), 3 * c.errorsPerCycle);
        EXPECT_EQ(Probe().PingCount(), pings) << "no ping without an address";
    }
}

// The default settings enable the monitor without a host: it says so once, not every cycle.
TEST_F(NetworkManagerTest, AFirstCycleThatFailsAnnouncesNothingAndAnEmptyHostSaysWhatIsMissingOnce) {
    tarnel::SettingsPart<tarnel::NetworkSettings>::Instance()->networkProbeHost.clear();
    NetworkManager& monitor = CreateMonitor();
    // Spans several pauses, so a message repeated in each cycle would be counted more than once.
    Seconds(2.5f);
    EXPECT_TRUE(heard.empty());
    EXPECT_FALSE(monitor.HasConnection());
    EXPECT_EQ(log.Count("NetworkManager: no probe host is set (networkProbeHost in the settings asset is empty); "
                        "HasConnection stays false until one is"),
              1);
    EXPECT_EQ(log.Count(engine::LogLevel::Error), 0);
    EXPECT_EQ(Probe().LookupCount(), 0);
}

// The ping's time is the time waited so far: the wait ends when it passes 4999 ms.
TEST_F(NetworkManagerTest, APingThatNeverAnswersEndsOnTheTimeLimitWithFalse) {
    NetworkManager& monitor = CreateMonitor();
    Seconds(0.5f);
    ASSERT_TRUE(monitor.HasConnection());
    // The first ping has already answered, so this script takes effect with the next one.
    Probe().ScriptPing(kAddress, std::nullopt);
    const int pings = Probe().PingCount();
    while (Probe().PingCount() == pings) Frames(1);
    const float started = engine::Time::UnscaledTime();
    while (engine::Time::UnscaledTime() < started + 4.98f) Frames(1);
    EXPECT_TRUE(monitor.HasConnection());
    EXPECT_EQ(Probe().OpenPings(), 1);
    Frames(3);
    EXPECT_FALSE(monitor.HasConnection());
    EXPECT_EQ(Probe().OpenPings(), 0);
    EXPECT_EQ(heard, (std::vector<bool>{true, false}));
}

// The pause between probes runs on scaled time; the ping's wait does not.
TEST_F(NetworkManagerTest, AtTimeScaleZeroTheRoutineHoldsAfterThePingsResult) {
    NetworkManager& monitor = CreateMonitor();
    engine::Time::SetTimeScale(0.0f);
    Seconds(10);
    EXPECT_TRUE(monitor.HasConnection()) << "the ping under way still ends";
    EXPECT_EQ(Probe().LookupCount(), 1);
    engine::Time::SetTimeScale(1.0f);
    // Slightly more than the one-second pause, which could not run down while the scale was zero.
    Seconds(1.1f);
    EXPECT_EQ(Probe().LookupCount(), 2);
}

TEST_F(NetworkManagerTest, ASecondMonitorRemovesItselfAndStartsNoProbe) {
    NetworkManager& first = CreateMonitor();
    engine::SceneObject& second = World().CreateObject("NetworkManager");
    second.AddComponent<NetworkManager>();
    // The duplicate is inactive as soon as it is added, and the lookup count of 1 belongs to the
    // first monitor alone.
    EXPECT_FALSE(second.ActiveSelf());
    EXPECT_EQ(Probe().LookupCount(), 1);
    Frames(1);
    EXPECT_EQ(World().FindObjectsOfType<NetworkManager>().size(), 1u);
    EXPECT_EQ(NetworkManager::Instance(), &first);
}

// A lookup that takes two seconds holds only the monitor: frames go on, the flag waits for it.
TEST_F(NetworkManagerTest, ASlowLookupHoldsNoFrame) {
    // Replaces the fixture's immediate answer, and has to do so before the monitor starts its
    // first lookup.
    Probe().ScriptLookup(kHost, {{kAddress}, std::nullopt, 2.0});
    NetworkManager& monitor = CreateMonitor();
    Seconds(1.9f);
    EXPECT_FALSE(monitor.HasConnection());
    EXPECT_EQ(Probe().PingCount(), 0);
    // 1.9 s at 60 frames per second: every frame was run while the lookup was still open.
    EXPECT_EQ(engine::Time::FrameCount(), 114);
    // Brings the total to 2.1 s, enough for the two-second lookup and the 0.05 s ping after it.
    Seconds(0.2f);
    EXPECT_TRUE(monitor.HasConnection());
}

}  // namespace
