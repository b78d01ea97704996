#include <gtest/gtest.h>

#include "engine/runtime/preferences.h"
#include "game/bugs/bug_controller.h"
#include "tests/game/bugs/bug_scene_test.h"

namespace bug_tests {
namespace {

using midges::GameState;

int32_t Stored(const char* key) { return engine::Preferences::GetInt(key, -99); }

// The two game modes keep their progress under their own keys: once they shared the midge
// game's, and one bug attempt moved the midge game to another level.
class ProgressPerMode : public BugSceneTest {
protected:
    // A bug attempt played to its end through the frame loop: won at the finish, or lost.
    void PlayBugAttempt(bool win) {
        BugSceneOptions options;
        options.bugs = {{0.0f, 0.0f, 5.0f}};
        options.points = {{0.0f, 0.0f, 5.0f}};
        options.finishZ = 5.0f;
        StartBugAttempt(options);
        StartPlay();
        if (win) {
            Bugs().PointForLeader()->SetPosition({0.0f, 0.0f, 2.0f});
            RunFor(2.0f);
            Bugs().PointForLeader()->SetPosition({0.0f, 0.0f, 0.0f});
            RunFor(2.0f);
        } else {
            Bugs().Multy(midges::MultyType::Minus, 1);
            Frames(1);
        }
        ASSERT_EQ(Game().GameState(), GameState::GameOver);
        ASSERT_EQ(Game().IsWin(), win);
    }
    int LastBuiltLevel() const { return TraceEvents("level_built").back()["index"]; }
};

TEST_F(ProgressPerMode, ABugAttemptLeavesTheMidgeGameAtItsTemplate) {
    engine::Preferences::SetInt("LevelIndex", 5);
    engine::Preferences::SetInt("LevelCounter", 5);
    game_tests::SceneOptions midgeGame;
    midgeGame.levels = 6;
    for (int i = 3; i < midgeGame.levels; ++i) {
        WriteAsset(fmt::format("levels/test_level_{}.json", i),
                   fmt::format(R"({{"objects": [{{"name": "TestLevel{}"}}]}})", i));
    }

    // The midge game's index 5 is past the bug game's one template: the bug game must neither
    // play it nor put it back to 0.
    PlayBugAttempt(true);
    EXPECT_EQ(LastBuiltLevel(), 0);
    EXPECT_EQ(Stored("LevelIndex"), 5);
    EXPECT_EQ(Stored("LevelCounter"), 5);
    EXPECT_EQ(Stored("BugLevelIndex"), 0);
    EXPECT_EQ(Stored("BugLevelCounter"), 1);

    StartAttempt(midgeGame);
    EXPECT_EQ(LastBuiltLevel(), 5);
    StartPlay();
    EXPECT_EQ(TraceEvents("analytics").back()["progression01"], "level_6");
}

TEST_F(ProgressPerMode, EachModeCountsItsOwnWinsAndLossesStoreNothing) {
    engine::Preferences::SetInt("BugLevelCounter", 3);
    StartAttempt();
    StartPlay();
    Game().GameOver(true);
    EXPECT_EQ(Stored("LevelIndex"), 1);
    EXPECT_EQ(Stored("LevelCounter"), 1);
    EXPECT_EQ(Stored("BugLevelCounter"), 3);
    EXPECT_FALSE(engine::Preferences::HasKey("BugLevelIndex"));

    PlayBugAttempt(false);
    EXPECT_EQ(TraceEvents("result").back()["level"], 4);
    EXPECT_EQ(Stored("BugLevelCounter"), 3);
    EXPECT_EQ(Stored("LevelCounter"), 1);
}

}  // namespace
}  // namespace bug_tests
