/*
 * Checks how a level's LevelLayout component reshapes and repaints the shipped scene around it.
 * Each test writes its own first level with the given layout fields, loads the scene and reads the
 * finish, track, scenery and camera back. Fields left out must leave the scene as it was, and a
 * bad field must stop the level from being built, with an error that gives the file and the path
 * inside it.
 */
#include <gtest/gtest.h>

#include "engine/render/camera.h"
#include "engine/render/renderers.h"
#include "engine/runtime/preferences.h"
#include "game/support/game_scene_test.h"

namespace game_tests {
namespace {

// The shipped scene "Game", whose first level is replaced by one with a layout.
class LevelLayoutTest : public GameSceneTest {
protected:
    LevelLayoutTest() {
        WriteShippedGame();
    }
    // The layout is pasted as raw JSON members after the component's type, so it must be one or
    // more "name": value pairs without enclosing braces. The level also holds a gate, so it is not
    // an empty stage.
    void LoadLevelWithLayout(std::string_view layout) {
        WriteAsset("levels/level_01.json",
                   fmt::format(R"({{"objects": [
  {{"id": "level", "name": "Level_01", "components": [{{"type": "LevelLayout", {}}}]}},
  {{"template": "templates/gate", "name": "Gate0L", "parent": "#level", "position": [-0.45, 0, 5]}}
]}})",
                               layout));
        // Index 0 selects the level file just written. It must be stored before the load, as the
        // level is chosen while the game starts.
        engine::Preferences::SetInt("LevelIndex", 0);
        Engine().GetScenes().LoadNow("Game");
        Frames(2);
    }
    engine::SceneObject& Named(std::string_view name) {
        engine::SceneObject* object = World().Find(name);
        // A missing object ends the test with its name instead of a null dereference.
        if (object == nullptr) throw std::runtime_error("no object " + std::string(name));
        return *object;
    }
    engine::Color ColourOf(std::string_view name) {
        return Named(name).GetComponent<engine::MeshRenderer>()->GetMaterial().GetColor();
    }
};

TEST_F(LevelLayoutTest, TheLevelMovesTheFinishStretchesTheTrackAndPaintsTheScenery) {
    LoadLevelWithLayout(R"("length": 30, "skyColor": "#102030", "horizonColor": "#405060", "waterColor": "#FF0000",
        "trackColor": "#00FF00", "railColor": "#0000FF", "islandColor": "#FFFF00")");
    EXPECT_FLOAT_EQ(Named("Finish").GetTransform().Position().z, 30.0f);
    for (const char* part : {"Track", "RailLeft", "RailRight"}) {
        // The track runs from the start to the finish, so its centre is half the length: 30 / 2 =
        // 15. Its scale is the length plus 8, here 38.
        EXPECT_FLOAT_EQ(Named(part).GetTransform().Position().z, 15.0f) << part;
        EXPECT_FLOAT_EQ(Named(part).GetTransform().LocalScale().z, 38.0f) << part;
    }
    EXPECT_EQ(ColourOf("Water"), (engine::Color{1, 0, 0, 1}));
    EXPECT_EQ(ColourOf("Track"), (engine::Color{0, 1, 0, 1}));
    EXPECT_EQ(ColourOf("RailRight"), (engine::Color{0, 0, 1, 1}));
    EXPECT_EQ(ColourOf("Island"), (engine::Color{1, 1, 0, 1}));
    const engine::Camera& camera = *Named("MainCamera").GetComponent<engine::Camera>();
    // Colour bytes are divided by 255: the blue of #102030 is 0x30, or 48, which gives about
    // 0.188.
    EXPECT_NEAR(camera.skyColor.b, 0x30 / 255.0f, 1e-4f);
    EXPECT_NEAR(camera.backgroundColor.r, 0x40 / 255.0f, 1e-4f);
    EXPECT_EQ(TraceEvents("level_stage").size(), 1u);
    EXPECT_EQ(log.Count(engine::LogLevel::Error), 0);
}

TEST_F(LevelLayoutTest, WhatTheLayoutLeavesOutKeepsTheScenesOwn) {
    LoadLevelWithLayout(R"("trackColor": "#00FF00")");
    // Without a length the scene's own finish at 45 stays, and the track keeps 45 + 8 = 53.
    EXPECT_FLOAT_EQ(Named("Finish").GetTransform().Position().z, 45.0f);
    EXPECT_FLOAT_EQ(Named("Track").GetTransform().LocalScale().z, 53.0f);
    EXPECT_EQ(ColourOf("Track"), (engine::Color{0, 1, 0, 1}));
    EXPECT_NE(ColourOf("Water"), (engine::Color{0, 0, 0, 0}));
    // The stage event is traced for a layout that sets a length, as in the test above, but not for
    // one that only sets a colour.
    EXPECT_TRUE(TraceEvents("level_stage").empty());
}

TEST_F(LevelLayoutTest, ABadValueIsAnErrorNamingTheFileAndTheField) {
    struct Case {
        const char* layout;
        const char* error;
    };
    // Covers a length below and above the range, a wrong type, a colour with too few digits and a
    // misspelt field name. Some cases give only the start of the message, up to the field's path.
    for (const Case& c : {
             Case{R"("length": 5)", "level_01.json:/objects/0/components/0/length: a track length from 10 to 200"},
             Case{R"("length": 900)", "level_01.json:/objects/0/components/0/length: a track length from 10 to 200"},
             Case{R"("length": "far")", "level_01.json:/objects/0/components/0/length"},
             Case{R"("skyColor": "#12")", "level_01.json:/objects/0/components/0/skyColor"},
             Case{R"("railColour": "#FFFFFF")", "level_01.json:/objects/0/components/0/railColour: unknown field"},
         }) {
        // The log is emptied for each case, so an error left by the case before cannot satisfy the
        // check.
        log.Clear();
        LoadLevelWithLayout(c.layout);
        EXPECT_EQ(Game().Level(), nullptr) << c.layout;
        EXPECT_TRUE(log.Contains(c.error)) << c.layout << " is read as the level is built";
    }
}

}  // namespace
}  // namespace game_tests
