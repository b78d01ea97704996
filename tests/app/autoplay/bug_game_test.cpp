// The stand-in plays the bug swarm: --scene BugGame boots first and opens the bug game, whose
// gates and blocks drive the bugs, and a seed plays the same run twice.

#include <gtest/gtest.h>

#include "tests/app/support/headless.h"

namespace app_tests {
namespace {

class BugGame : public HeadlessTest {
protected:
    Outcome PlayBugs(bool fresh, midges_app::PlayStyle style = midges_app::PlayStyle::Good) {
        midges_app::RunOptions options = Options(1, fresh);
        options.scene = "BugGame";
        options.frames.reset();
        options.autoplay = Autoplay(5);
        options.autoplay->style = style;
        return Play(options);
    }
};

TEST_F(BugGame, FiveAttemptsPlayToResultsTheSameWayForASeed) {
    // Careless, into the blocks on its side.
    const Outcome first = PlayBugs(true, midges_app::PlayStyle::Careless);
    ASSERT_EQ(first.status, 0) << first.report;
    const std::vector<nlohmann::json> ended = first.Events("attempt_ended");
    ASSERT_EQ(ended.size(), 5u) << first.report;
    for (const nlohmann::json& attempt : ended) {
        const std::string result = attempt["result"];
        EXPECT_TRUE(result == "won" || result == "lost") << attempt.dump();
    }
    EXPECT_EQ(first.Events("first_scene_requested").at(0)["scene"], "BugGame");
    EXPECT_FALSE(first.Events("gate_applied").empty());
    EXPECT_FALSE(first.Events("block_bite").empty());
    for (const nlohmann::json& line : first.Events("log")) EXPECT_EQ(line["level"], "info") << line.dump();

    const Outcome second = PlayBugs(true, midges_app::PlayStyle::Careless);
    EXPECT_EQ(second.trace, first.trace);
    EXPECT_EQ(second.report, first.report);
}

TEST_F(BugGame, TheFirstVisitBuildsALevelsMeshAndALaterAttemptTakesItBuilt) {
    // Without steering the bugs lose the first level that asks them to steer, again and again.
    const Outcome run = PlayBugs(true, midges_app::PlayStyle::Idle);
    ASSERT_EQ(run.status, 0) << run.report;
    const std::vector<nlohmann::json> meshes = run.Events("navmesh");
    ASSERT_EQ(meshes.size(), 5u);
    EXPECT_TRUE(meshes[0]["built"]);
    EXPECT_EQ(meshes[4]["level"], meshes[3]["level"]);
    EXPECT_FALSE(meshes[4]["built"]);
}

}  // namespace
}  // namespace app_tests
