#include <gtest/gtest.h>

#include "engine/runtime/preferences.h"
#include "engine/runtime/scene_system.h"
#include "game/blocks/group_of_blocks.h"
#include "game/blocks/wood.h"
#include "game/gates/multy.h"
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

TEST_F(GameContent, EveryLevelBuildsWithGatesBlocksAndNoComplaint) {
    LoadShippedGame(0);
    const int levels = Game().LevelCount();
    EXPECT_GE(levels, 12);
    int previousBlocks = 0;
    int previousMinusGates = 0;
    for (int index = 0; index < levels; ++index) {
        LoadShippedGame(index);
        ASSERT_NE(Game().Level(), nullptr);
        EXPECT_EQ(Game().Level()->Name(), fmt::format("Level_{:02d}", index + 1));
        EXPECT_EQ(Game().GameState(), midges::GameState::TapToStart);
        const auto gates = World().FindObjectsOfType<midges::Multy>();
        const auto rows = World().FindObjectsOfType<midges::GroupOfBlocks>();
        EXPECT_GE(gates.size(), 4u) << "level " << index;
        EXPECT_GE(rows.size(), 2u) << "level " << index;
        for (const midges::GroupOfBlocks* row : rows) {
            for (const auto& wood : row->Woods()) EXPECT_TRUE(wood->HasRand) << "level " << index;
        }
        int blocks = 0;
        for (const midges::GroupOfBlocks* row : rows) blocks += static_cast<int>(row->Woods().size());
        int minusGates = 0;
        for (const midges::Multy* gate : gates) minusGates += gate->isGrow ? 0 : 1;
        EXPECT_GE(blocks + minusGates, previousBlocks + previousMinusGates)
            << "difficulty grows at level " << index;
        previousBlocks = blocks;
        previousMinusGates = minusGates;
    }
    EXPECT_EQ(log.Count(engine::LogLevel::Warning), 0);
    EXPECT_EQ(log.Count(engine::LogLevel::Error), 0);
}

TEST_F(GameContent, ARunWithoutSteeringEndsTheAttempt) {
    LoadShippedGame(0);
    Push(engine::PlatformEvent::Kind::PointerDown);
    Push(engine::PlatformEvent::Kind::PointerUp);
    for (int frame = 0; frame < 60 * 60 && Game().GameState() != midges::GameState::GameOver; ++frame)
        Frames(1);
    EXPECT_EQ(Game().GameState(), midges::GameState::GameOver);
    EXPECT_EQ(log.Count(engine::LogLevel::Error), 0);
    EXPECT_FALSE(TraceEvents("gate_applied").empty());
}

}  // namespace
}  // namespace game_tests
