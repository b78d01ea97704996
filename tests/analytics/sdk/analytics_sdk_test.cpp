#include "analytics/sdk/analytics_sdk.h"

#include <fmt/format.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>
#include <vector>

#include "support/runtime_fixture.h"

namespace analytics_sdk_tests {
namespace {

using midges::AnalyticsSdk;

// The SDK stand-in alone, in a runtime whose data directory is the test's.
class AnalyticsSdkEvents : public testing_support::RuntimeTest {
protected:
    AnalyticsSdkEvents() { AnalyticsSdk::Initialize(); }

    static void Start(int level) {
        AnalyticsSdk::NewProgressionEvent(midges::ProgressionStatus::Start, {fmt::format("level_{}", level), {}, {}});
    }
    // A file that does not exist gives an empty list, since the first getline fails; a line that
    // is not valid JSON makes parse throw.
    std::vector<nlohmann::json> EventLog(std::string_view name = AnalyticsSdk::kEventLogName) {
        std::vector<nlohmann::json> lines;
        std::ifstream in(DataDirectory() / name);
        for (std::string line; std::getline(in, line);) lines.push_back(nlohmann::json::parse(line));
        return lines;
    }
};

TEST_F(AnalyticsSdkEvents, MemoryKeepsOnlyTheLatestEvents) {
    // Five events over the capacity push out levels 1 to 5, which is why level_6 must stand at the
    // front.
    const int levels = static_cast<int>(AnalyticsSdk::kKeptEvents) + 5;
    for (int level = 1; level <= levels; ++level) Start(level);
    const auto& sent = AnalyticsSdk::SentEvents();
    ASSERT_EQ(sent.size(), AnalyticsSdk::kKeptEvents);
    EXPECT_EQ(sent.front()["progression01"], "level_6");
    EXPECT_EQ(sent.back()["progression01"], fmt::format("level_{}", levels));
}

TEST_F(AnalyticsSdkEvents, TheEventLogRotatesAtItsLimitAndKeepsTheLatestEventsInOrder) {
    const auto live = DataDirectory() / AnalyticsSdk::kEventLogName;
    int rotations = 0;
    int level = 0;
    // The second rotation is needed to show that old events are dropped for good, not just moved
    // to the rotated file.
    for (std::uintmax_t last = 0; rotations < 2;) {
        ASSERT_LT(level, 100000) << "the log never rotated";
        Start(++level);
        const std::uintmax_t size = std::filesystem::file_size(live);
        ASSERT_LE(size, AnalyticsSdk::kEventLogLimitBytes);
        // A live file smaller than after the previous event has been started anew: sizes 900 then
        // 150 add one.
        rotations += size < last;
        last = size;
    }
    EXPECT_LE(std::filesystem::file_size(DataDirectory() / AnalyticsSdk::kRotatedEventLogName),
              AnalyticsSdk::kEventLogLimitBytes);

    std::vector<nlohmann::json> kept = EventLog(AnalyticsSdk::kRotatedEventLogName);
    const std::vector<nlohmann::json> latest = EventLog();
    kept.insert(kept.end(), latest.begin(), latest.end());
    ASSERT_FALSE(kept.empty());
    // The newest kept line must be the last level sent, so the first is counted back from it: 500
    // sent and 300 kept start at 201. A gap, a repeat or swapped files then breaks the sequence.
    int expected = level - static_cast<int>(kept.size()) + 1;
    EXPECT_GT(expected, 1) << "the oldest events were dropped";
    for (const nlohmann::json& line : kept) EXPECT_EQ(line["progression01"], fmt::format("level_{}", expected++));
}

}  // namespace
}  // namespace analytics_sdk_tests
