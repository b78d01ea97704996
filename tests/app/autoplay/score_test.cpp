// The win panel's score as a headless run traces it: the swarm brought to the finish and the
// best for that level, kept per level template and per game mode in the preference store, and
// beaten only by a larger swarm.

#include <gtest/gtest.h>

#include <string>

#include "app/support/headless.h"
#include "backends/disk/disk_data_store.h"
#include "engine/prefs/preference_store.h"

namespace app_tests {
namespace {

// Plays attempts on the test's data directory and reads the results, labels and preference writes
// out of the trace. Several plays in one test share the stored records.
class Score : public HeadlessTest {
protected:
    Outcome Attempts(int count, midges_app::PlayStyle style, uint64_t seed, const std::string& scene = "InitScene") {
        midges_app::RunOptions options = Options(seed);
        options.autoplay = Autoplay(count, seed);
        options.autoplay->style = style;
        // No frame limit: the run lasts until its attempts are done.
        options.frames = std::nullopt;
        options.scene = scene;
        return Play(options);
    }
    // The level progress back to the first level; the records stay.
    void ReplayFirstLevel() {
        // Opens the same store that the runs use, so it must be called between plays, not during
        // one.
        backend::DiskDataStore data(Options().dataDirectory);
        engine::PreferenceStore store(data);
        // Both games' level keys go, while BestSwarm and BugBestSwarm keys are left alone. The
        // next run then meets level 1 with its record still standing.
        for (const char* key : {"LevelIndex", "LevelCounter", "BugLevelIndex", "BugLevelCounter"}) {
            if (store.HasKey(key)) store.DeleteKey(key);
        }
        // A failure here returns from this helper only; the calling test goes on.
        ASSERT_TRUE(store.Save());
    }
    // Later lines overwrite earlier ones, so this is the text the object ended with, or empty if
    // it never had a traced label.
    static std::string LastLabel(const Outcome& run, const std::string& object) {
        std::string text;
        for (const nlohmann::json& line : run.Events("label")) {
            if (line["object"] == object) text = line["text"];
        }
        return text;
    }
    static std::vector<nlohmann::json> WritesOf(const Outcome& run, const std::string& key) {
        std::vector<nlohmann::json> writes;
        for (const nlohmann::json& line : run.Events("pref_write")) {
            if (line["key"] == key) writes.push_back(line);
        }
        return writes;
    }
};

TEST_F(Score, TheWinPanelShowsTheSwarmAndTheBestOfThatLevelWhichOnlyALargerSwarmBeats) {
    // Two good attempts win levels 1 and 2, which gives one record for each.
    const Outcome first = Attempts(2, midges_app::PlayStyle::Good, 1);
    ASSERT_EQ(first.status, 0);
    const auto results = first.Events("result");
    ASSERT_EQ(results.size(), 2u);
    const int best = results[0]["swarm"];
    const auto ended = first.Events("attempt_ended");
    EXPECT_EQ(best, ended.at(0)["swarm"]) << "the swarm at the finish, as the counter reads it";
    EXPECT_EQ(results[0]["best"], best);
    EXPECT_EQ(results[0]["newBest"], true) << "the first win of a level is its best";
    ASSERT_EQ(WritesOf(first, "BestSwarm1").size(), 1u);
    EXPECT_EQ(WritesOf(first, "BestSwarm1")[0]["value"], std::to_string(best));
    // Places in the trace, with 0 for not found. A missing complete event therefore fails the
    // comparison below, since no index is less than 0.
    std::size_t record = 0, complete = 0;
    for (std::size_t i = 0; i < first.trace.size(); ++i) {
        const nlohmann::json& line = first.trace[i];
        // The event is tested first because reading an absent key of a const json object is not
        // allowed, and other events need not have a key field.
        if (line["event"] == "pref_write" && line["key"] == "BestSwarm1") record = i;
        // Only the first completion is kept; the second attempt's would come after the record in
        // any case.
        if (line["event"] == "analytics" && line.value("status", "") == "complete" && complete == 0) complete = i;
    }
    EXPECT_LT(record, complete) << "on disk with the win, before anything announces it";
    EXPECT_EQ(WritesOf(first, "BestSwarm2").size(), 1u) << "each level keeps its own";

    ReplayFirstLevel();
    // Careless play brings fewer midges home.
    const Outcome smaller = Attempts(1, midges_app::PlayStyle::Careless, 2);
    ASSERT_EQ(smaller.status, 0);
    const nlohmann::json again = smaller.Events("result").at(0);
    ASSERT_EQ(again["win"], true);
    // A precondition of the checks that follow: with an equal or larger swarm they would say
    // nothing about a record left standing.
    ASSERT_LT(again["swarm"].get<int>(), best) << "the fixture needs a smaller swarm";
    EXPECT_EQ(again["best"], best);
    EXPECT_EQ(again["newBest"], false);
    EXPECT_TRUE(WritesOf(smaller, "BestSwarm1").empty()) << "a smaller swarm leaves the record";
    // The midges' counts are shown with a K, so a swarm of 12 reads "SWARM 12K".
    EXPECT_EQ(LastLabel(smaller, "WinSwarm"), "SWARM " + std::to_string(again["swarm"].get<int>()) + "K");
    EXPECT_EQ(LastLabel(smaller, "WinBest"), "BEST " + std::to_string(best) + "K");
    // The first run ended on level 2, won for the first time, so its last panel announces a new
    // best instead of a number.
    EXPECT_EQ(LastLabel(first, "WinBest"), "NEW BEST");
}

TEST_F(Score, TheBugGameKeepsItsOwnBestsAndShowsBugsAsItsCounterDoes) {
    // The midges play first on the same data, so a record shared between the games could show up
    // in the bugs' result.
    const Outcome midges = Attempts(1, midges_app::PlayStyle::Good, 1);
    ASSERT_EQ(midges.status, 0);
    const Outcome bugs = Attempts(1, midges_app::PlayStyle::Careless, 1, "BugGame");
    ASSERT_EQ(bugs.status, 0);
    const nlohmann::json result = bugs.Events("result").at(0);
    ASSERT_EQ(result["win"], true);
    EXPECT_EQ(result["newBest"], true) << "the midges' best of level 1 is not the bugs'";
    EXPECT_TRUE(WritesOf(bugs, "BestSwarm1").empty());
    ASSERT_EQ(WritesOf(bugs, "BugBestSwarm1").size(), 1u);
    // Bugs are shown as a plain count, without the midges' K.
    EXPECT_EQ(LastLabel(bugs, "WinSwarm"), "SWARM " + std::to_string(result["swarm"].get<int>()));
}

}  // namespace
}  // namespace app_tests
