/*
 * Loads the shipped game, level by level, and checks that the content fits together and logs no
 * complaint. The stored LevelIndex chooses the level, so it is written before each load. A second
 * test starts the first level with a tap and lets it run to its end without further input.
 */
#include <gtest/gtest.h>

#include "engine/runtime/preferences.h"
#include "engine/runtime/scene_system.h"
#include "game/blocks/group_of_blocks.h"
#include "game/blocks/wood.h"
#include "game/gates/multy.h"
#include "game/levels/level_layout.h"
#include "game/support/game_scene_test.h"

namespace game_tests {
namespace {

// The shipped scene "Game" with its templates and levels.
class GameContent : public GameSceneTest {
protected:
    GameContent() {
        WriteShippedGame();
    }
    void LoadShippedGame(int levelIndex) {
        engine::Preferences::SetInt("LevelIndex", levelIndex);
        Engine().GetScenes().LoadNow("Game");
        Frames(2);
    }
};

TEST_F(GameContent, EveryLevelBuildsOnItsOwnStageWithNoComplaint) {
    LoadShippedGame(0);
    const int levels = Game().LevelCount();
    EXPECT_EQ(levels, 40);
    // Level 0 is expected to differ from this colour, as index 0 starts a scenery.
    engine::Color previousTrack{0, 0, 0, 0};
    for (int index = 0; index < levels; ++index) {
        LoadShippedGame(index);
        // Stops the test here, since the lines below use the level without another check.
        ASSERT_NE(Game().Level(), nullptr);
        // Names count from one with two digits: index 0 is Level_01 and index 39 is Level_40.
        EXPECT_EQ(Game().Level()->Name(), fmt::format("Level_{:02d}", index + 1));
        EXPECT_EQ(Game().GameState(), midges::GameState::TapToStart);
        EXPECT_FALSE(World().FindObjectsOfType<midges::Multy>().empty()) << "level " << index;
        for (const midges::GroupOfBlocks* row : World().FindObjectsOfType<midges::GroupOfBlocks>()) {
            for (const auto& wood : row->Woods()) EXPECT_TRUE(wood->HasRand) << "level " << index;
        }
        const midges::LevelLayout* layout = Game().Level()->GetComponent<midges::LevelLayout>();
        ASSERT_NE(layout, nullptr) << "level " << index;
        EXPECT_FLOAT_EQ(World().Find("Finish")->GetTransform().Position().z, layout->Length());
        // A new scenery every five levels.
        EXPECT_EQ(layout->trackColor != previousTrack, index % 5 == 0) << "level " << index;
        previousTrack = layout->trackColor;
    }
    // Checked after the loop, so the counts cover the loads of all levels.
    EXPECT_EQ(log.Count(engine::LogLevel::Warning), 0);
    EXPECT_EQ(log.Count(engine::LogLevel::Error), 0);
}

TEST_F(GameContent, ARunWithoutSteeringEndsTheAttempt) {
    LoadShippedGame(0);
    Push(engine::PlatformEvent::Kind::PointerDown);
    Push(engine::PlatformEvent::Kind::PointerUp);
    // The limit of 3600 frames makes an attempt that never ends fail below instead of hanging.
    for (int frame = 0; frame < 60 * 60 && Game().GameState() != midges::GameState::GameOver; ++frame)
        Frames(1);
    EXPECT_EQ(Game().GameState(), midges::GameState::GameOver);
    EXPECT_EQ(log.Count(engine::LogLevel::Error), 0);
    // Shows that the run got as far as a gate and did not end before it.
    EXPECT_FALSE(TraceEvents("gate_applied").empty());
}

}  // namespace
}  // namespace game_tests
