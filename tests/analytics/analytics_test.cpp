/*
 * Checks analytics events in the places where they show up: the SDK's list of sent events, the
 * log, the trace and the event log file on disk. The fixture writes a template and instantiates
 * the manager from it, and that creation already sends game_start, so the counts below include one
 * event more than the test itself sends. The later tests start both SDKs through SdkStartup. The
 * SDK state is reached through static calls, so the tests rely on each runtime starting with it
 * cleared.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "analytics/analytics_manager.h"
#include "analytics/analytics_types.h"
#include "analytics/sdk/analytics_sdk.h"
#include "analytics/sdk/social_sdk.h"
#include "analytics/sdk_startup.h"
#include "engine/assets/assets.h"
#include "engine/scene/world.h"
#include "support/runtime_fixture.h"

namespace analytics_tests {
namespace {

using midges::AnalyticsManager;
using midges::AnalyticsSdk;

class Analytics : public testing_support::RuntimeTest {
protected:
    // The template in MakeManager names its component by a type string, which has to be registered
    // before it is instantiated.
    Analytics() { midges::RegisterAnalyticsTypes(); }

    // The doubled braces are fmt's escape for literal ones, and a bool is formatted as true or
    // false, which is valid JSON. The arguments follow the order of the keys in the template, the
    // reverse of the parameters.
    AnalyticsManager& MakeManager(bool hideOnDevice = false, bool hideInEditor = false) {
        WriteAsset(
            "templates/analytics.json",
            fmt::format(R"({{"objects": [{{"name": "Analytics", "components": [{{"type": "AnalyticsManager",
                       "HideLogsInEditor": {}, "HideLogsOnDevice": {}}}]}}]}})",
                        hideInEditor, hideOnDevice));
        engine::SceneObject& copy = World().Instantiate(Engine().GetAssets().Template("templates/analytics"));
        return *copy.GetComponent<AnalyticsManager>();
    }
    std::vector<std::string> LogLines() {
        std::vector<std::string> lines;
        for (const auto& line : log.Lines()) lines.push_back(line.text);
        return lines;
    }
    // Reads one JSON object per line. A missing file gives an empty list, while a malformed line
    // makes parse throw and fails the test.
    std::vector<nlohmann::json> EventLog(std::string_view name = AnalyticsSdk::kEventLogName) {
        std::vector<nlohmann::json> lines;
        std::ifstream in(DataDirectory() / name);
        for (std::string line; std::getline(in, line);) lines.push_back(nlohmann::json::parse(line));
        return lines;
    }
};

// Comparisons with this object are exact, so a missing key, an extra one or a null that turned
// into a value fails the test.
nlohmann::json Progression(const char* status, const char* level) {
    return {{"kind", "progression"},
            {"status", status},
            {"progression01", level},
            {"progression02", nullptr},
            {"progression03", nullptr},
            {"score", nullptr},
            {"customFields", nlohmann::json::object()}};
}

TEST_F(Analytics, TheManagerSendsTheGameStartWhenCreated) {
    MakeManager();
    ASSERT_EQ(AnalyticsSdk::SentEvents().size(), 1u);
    EXPECT_EQ(AnalyticsSdk::SentEvents()[0], (nlohmann::json{{"kind", "design"},
                                                             {"eventId", "game_start"},
                                                             {"value", nullptr},
                                                             {"customFields", nlohmann::json::object()}}));
    EXPECT_EQ(LogLines(), (std::vector<std::string>{R"(***AnalyticsManager: Send event - "GameStart")"}));
}

// The status serves twice: it picks the call to make and is the value expected in the event.
struct LevelEventCase {
    const char* status;
    int level;
    const char* progression;
    const char* logLine;
};

class LevelEvents : public Analytics, public testing::WithParamInterface<LevelEventCase> {};

TEST_P(LevelEvents, HaveTheirWireFormLogLineAndEventLogLine) {
    const LevelEventCase c = GetParam();
    AnalyticsManager& manager = MakeManager();
    // Clears only the log, so one line is expected there but two sent events, with the level event
    // at index 1 behind game_start.
    log.Clear();
    const std::string status = c.status;
    if (status == "start") manager.SendLevelStartEvent(c.level);
    if (status == "complete") manager.SendLevelCompleteEvent(c.level);
    if (status == "fail") manager.SendLevelFailEvent(c.level);
    ASSERT_EQ(AnalyticsSdk::SentEvents().size(), 2u);
    EXPECT_EQ(AnalyticsSdk::SentEvents()[1], Progression(c.status, c.progression));
    EXPECT_EQ(LogLines(), (std::vector<std::string>{c.logLine}));

    const auto lines = EventLog();
    ASSERT_EQ(lines.size(), 2u);
    nlohmann::json written = lines[1];
    EXPECT_TRUE(written.contains("frame"));
    // The frame only has to be present; its number is taken out so that the rest can be compared
    // exactly.
    written.erase("frame");
    EXPECT_EQ(written, Progression(c.status, c.progression));
}

INSTANTIATE_TEST_SUITE_P(
    Analytics, LevelEvents,
    testing::Values(
        LevelEventCase{"start", 3, "level_3", R"(***AnalyticsManager: Send event - "LevelStart:level_3")"},
        LevelEventCase{"complete", 1, "level_1",
                       R"(***AnalyticsManager: Send event - "LevelComplete:level_1")"},
        LevelEventCase{"fail", 12, "level_12", R"(***AnalyticsManager: Send event - "LevelFail:level_12")"}));

TEST_F(Analytics, EventsAreTraced) {
    MakeManager().SendLevelFailEvent(12);
    std::vector<nlohmann::json> traced;
    std::istringstream lines(TraceText());
    for (std::string line; std::getline(lines, line);) {
        auto parsed = nlohmann::json::parse(line);
        // The trace holds other events too. On this non-const object a missing key reads as null
        // instead of throwing, so such lines are passed over.
        if (parsed["event"] == "analytics") traced.push_back(parsed);
    }
    ASSERT_EQ(traced.size(), 2u);
    EXPECT_EQ(traced[0]["eventId"], "game_start");
    EXPECT_EQ(traced[1]["status"], "fail");
    EXPECT_EQ(traced[1]["progression01"], "level_12");
}

struct SuppressionCase {
    bool hideOnDevice;
    bool hideInEditor;
    bool logged;
};

class LogSuppression : public Analytics, public testing::WithParamInterface<SuppressionCase> {};

// The game never runs inside an editor, so only HideLogsOnDevice counts.
TEST_P(LogSuppression, HidesTheLinesButNeverTheEvents) {
    const SuppressionCase c = GetParam();
    AnalyticsManager& manager = MakeManager(c.hideOnDevice, c.hideInEditor);
    manager.SendLevelStartEvent(1);
    manager.SendLevelCompleteEvent(1);
    manager.SendLevelFailEvent(2);
    // One event from the creation and three from the calls, whether or not their lines are hidden.
    EXPECT_EQ(AnalyticsSdk::SentEvents().size(), 4u);
    EXPECT_EQ(log.Count(engine::LogLevel::Info), c.logged ? 4 : 0);
}

INSTANTIATE_TEST_SUITE_P(Analytics, LogSuppression,
                         testing::Values(SuppressionCase{false, false, true},
                                         SuppressionCase{true, false, false},
                                         SuppressionCase{false, true, true},
                                         SuppressionCase{true, true, false}));

TEST_F(Analytics, ASecondManagerRemovesItselfAndSendsNothing) {
    AnalyticsManager& first = MakeManager();
    // Held as a Ref because the component is gone after the next frame, when a plain reference
    // would dangle.
    engine::Ref<AnalyticsManager> second = &MakeManager();
    EXPECT_EQ(AnalyticsManager::Instance(), &first);
    EXPECT_EQ(AnalyticsSdk::SentEvents().size(), 1u);
    Frames(1);
    EXPECT_FALSE(second) << "the component is removed";
    EXPECT_NE(World().Find("Analytics"), nullptr);
    EXPECT_EQ(World().FindObjectsOfType<AnalyticsManager>().size(), 1u);
}

TEST_F(Analytics, AManagerCreatedAfterTheFirstIsGoneSendsTheGameStartAgain) {
    World().Destroy(MakeManager().GetObject());
    // The destruction takes effect with the frame; until then a new manager would still find the
    // first one.
    Frames(1);
    EXPECT_EQ(AnalyticsManager::Instance(), nullptr);
    AnalyticsManager& next = MakeManager();
    EXPECT_EQ(AnalyticsManager::Instance(), &next);
    EXPECT_EQ(AnalyticsSdk::SentEvents().size(), 2u);
}

// A run with nowhere to keep the player's data (no data directory could be found) writes no file
// into the folder it happens to run in.
TEST(AnalyticsWithoutADataDirectory, SendsItsEventsAndWritesNothingToDisk) {
    const testing_support::TempDir folder;
    {
        // The member initialiser of before runs ahead of the constructor body, so it records the
        // old folder before the switch. Being declared before the runtime, this guard is destroyed
        // after it, and the runtime's shutdown still happens inside the temporary folder.
        struct WorkingIn {
            explicit WorkingIn(const std::filesystem::path& folder) { std::filesystem::current_path(folder); }
            ~WorkingIn() { std::filesystem::current_path(before); }
            std::filesystem::path before = std::filesystem::current_path();
        } workingIn(folder.Path());
        engine::RuntimeOptions options;
        options.consoleLog = false;
        engine::Runtime runtime(options);
        // Guards the premise: joined to an empty directory, a file name becomes a relative path,
        // which would land in the working folder checked below.
        ASSERT_TRUE(runtime.DataDirectory().empty());
        AnalyticsSdk::NewDesignEvent("game_start");
        EXPECT_EQ(AnalyticsSdk::SentEvents().size(), 1u);
    }
    EXPECT_TRUE(std::filesystem::is_empty(folder.Path()));
}

class SdkStartup : public Analytics {
protected:
    void StartSdks() { World().CreateObject("Sdks").AddComponent<midges::SdkStartup>(); }
};

TEST_F(SdkStartup, StartsBothSdksAndReportsTheAppActivated) {
    EXPECT_FALSE(AnalyticsSdk::IsInitialized());
    StartSdks();
    EXPECT_TRUE(AnalyticsSdk::IsInitialized());
    EXPECT_TRUE(midges::SocialSdk::IsInitialized());
    EXPECT_EQ(midges::SocialSdk::ActivateAppCount(), 1);
}

// Each StartSdks call adds a component on a new object, so the second start must notice the first
// one's SDK.
TEST_F(SdkStartup, DoesNotStartTheSocialSdkTwice) {
    StartSdks();
    StartSdks();
    EXPECT_EQ(midges::SocialSdk::InitCount(), 1);
    EXPECT_EQ(midges::SocialSdk::ActivateAppCount(), 1);
}

TEST_F(SdkStartup, AFailedSocialStartLogsAndReportsNothing) {
    // Has to be set before the start, which is when the outcome is decided. The analytics SDK is
    // expected to start regardless.
    midges::SocialSdk::SetInitFails(true);
    StartSdks();
    EXPECT_FALSE(midges::SocialSdk::IsInitialized());
    EXPECT_EQ(midges::SocialSdk::ActivateAppCount(), 0);
    EXPECT_EQ(log.Count("Failed initialized"), 1);
    EXPECT_TRUE(AnalyticsSdk::IsInitialized());
}

TEST_F(SdkStartup, TheStandInsStartAfreshWithEachRuntime) {
    StartSdks();
    Restart();
    EXPECT_FALSE(AnalyticsSdk::IsInitialized());
    EXPECT_FALSE(midges::SocialSdk::IsInitialized());
    EXPECT_TRUE(AnalyticsSdk::SentEvents().empty());
}

}  // namespace
}  // namespace analytics_tests
