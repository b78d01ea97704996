// The game mode: the shipped start-up scene and settings boot into the scene of the stored
// mode, and the start screen's switch stores the other mode and opens its scene.

#include <gtest/gtest.h>

#include "engine/runtime/preferences.h"
#include "engine/runtime/scene_system.h"
#include "framework/boot/framework_types.h"
#include "game/state/game_mode.h"
#include "tests/game/support/game_scene_test.h"

namespace game_tests {
namespace {

// One start-up: the mode found in the preferences and the scene that must open for it.
struct BootCase {
    const char* name;
    int stored;  // -1: nothing stored
    const char* scene;
};

// Joins the game's fixture with the parameter, so each case boots in a fresh runtime with its own
// preferences.
class ShippedBoot : public GameSceneTest, public testing::WithParamInterface<BootCase> {};

TEST_P(ShippedBoot, OpensTheSceneOfTheStoredMode) {
    // The start-up scene uses framework components which the base fixture does not register. They
    // must be known before InitScene is loaded.
    tarnel::RegisterFrameworkTypes();
    for (const char* relative : {"scenes/InitScene.json", "resources/TarnelSettings.json",
                                 "templates/framework/json_client.json", "templates/framework/taptic_client.json",
                                 "templates/game_mode_condition.json"}) {
        WriteAsset(relative, ReadSourceAsset(relative));
    }
    WriteAsset("scenes/Game.json", R"({"objects": []})");
    WriteAsset("scenes/BugGame.json", R"({"objects": []})");
    // A negative value leaves the key absent rather than storing -1, so the first case really
    // tests a first start.
    if (GetParam().stored >= 0) engine::Preferences::SetInt(midges::kGameModeKey, GetParam().stored);
    Engine().GetScenes().LoadNow("InitScene");
    // Several frames give the boot sequence time to ask for the scene and the load time to happen.
    Frames(5);
    const std::vector<nlohmann::json> requested = TraceEvents("first_scene_requested");
    // Exactly one request: a boot that asked for one scene and then corrected itself would fail
    // here.
    ASSERT_EQ(requested.size(), 1u);
    EXPECT_EQ(requested[0]["scene"], GetParam().scene);
    EXPECT_EQ(Engine().GetScenes().ActiveSceneName(), GetParam().scene);
}

// A stored 7 matches no mode and must open the midge game, as does a missing value. The last
// argument names each case in the test output after its first field.
INSTANTIATE_TEST_SUITE_P(Modes, ShippedBoot,
                         testing::Values(BootCase{"NothingStored", -1, "Game"}, BootCase{"Midges", 0, "Game"},
                                         BootCase{"Bugs", 1, "BugGame"}, BootCase{"Unknown", 7, "Game"}),
                         [](const testing::TestParamInfo<BootCase>& info) { return std::string(info.param.name); });

TEST_F(GameSceneTest, TheModeSwitchStoresTheOtherModeAndOpensItsScene) {
    // The other mode's scene must exist before the click, since the switch opens it.
    WriteAsset("scenes/BugGame.json", R"({"objects": []})");
    StartAttempt();
    engine::SceneObject& object = World().CreateObject("ModeSwitch");
    midges::GameModeSwitch& modeSwitch = object.AddComponent<midges::GameModeSwitch>();
    // Nothing is stored at this point, so the current mode is the midge game and the switch must
    // store 1.
    modeSwitch.OnClick();
    Frames(1);
    EXPECT_EQ(engine::Preferences::GetInt(midges::kGameModeKey, -1), 1);
    EXPECT_EQ(Engine().GetScenes().ActiveSceneName(), "BugGame");
}

}  // namespace
}  // namespace game_tests
