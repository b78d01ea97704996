/*
 * Tests build on this fixture in a fixed order: its constructor registers the component types and
 * writes the templates and levels, LoadGame writes and loads the generated scene, StartAttempt
 * adds the first frame and StartPlay the first tap. The accessors go through the live
 * GameController, so they work only once a scene is loaded. Time advances only through frames that
 * a test runs, and results are read from the objects or from the trace.
 */
#pragma once
// A test copy of the scene "Game": the game's own templates, a HUD, a swarm of a chosen size
// and a list of three small level templates, loaded into a fresh runtime per test, with an
// input controller and helpers to tap, drag and read the trace.

#include <fmt/format.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "analytics/analytics_types.h"
#include "engine/assets/assets.h"
#include "engine/audio/audio_types.h"
#include "engine/nav/nav_types.h"
#include "engine/physics/colliders.h"
#include "engine/physics/physics_types.h"
#include "engine/render/render_types.h"
#include "engine/runtime/asset_directory.h"
#include "engine/runtime/runtime.h"
#include "engine/runtime/scene_system.h"
#include "engine/runtime/time.h"
#include "engine/scene/component_store.h"
#include "engine/scene/world.h"
#include "engine/ui/ui_types.h"
#include "framework/audio/audio_button.h"
#include "framework/haptics/taptic_button.h"
#include "framework/input/input_controller.h"
#include "game/flow/game_controller.h"
#include "game/flow/ui_controller.h"
#include "game/game_types.h"
#include "game/swarm/midges.h"
#include "game/swarm/midges_controller.h"
#include "support/runtime_fixture.h"

namespace game_tests {

// The sizes a test may change in the generated scene. The fixture writes three level files, so a
// test that asks for more levels must write the others itself before it loads the game.
struct SceneOptions {
    int midges = 5;
    float moveSpeed = 2.0f;
    float finishZ = 20.0f;
    int levels = 3;
};

// Scenes and templates name their components as strings, so every type they use must be registered
// before anything is loaded. A new component type in the templates needs its registration here as
// well.
inline void RegisterTypesForTests() {
    midges::RegisterGameTypes();
    midges::RegisterAnalyticsTypes();
    engine::RegisterUiTypes();
    engine::RegisterRenderTypes();
    engine::RegisterPhysicsTypes();
    engine::RegisterNavTypes();
    engine::RegisterAudioTypes();
    // These framework types are registered one by one, as the tests need only a few of them.
    engine::ComponentTypes::Of<tarnel::InputController>();
    engine::ComponentTypes::Of<tarnel::AudioButton>();
    engine::ComponentTypes::Of<tarnel::TapticButton>();
}

inline std::string ReadSourceAsset(std::string_view relative) {
    // Reads from the project's own assets, not from the test's copy, so tests run on the templates
    // that ship.
    const std::filesystem::path file = engine::DefaultAssetDirectory() / relative;
    // Binary mode copies the bytes unchanged, without newline conversion on Windows.
    std::ifstream in(file, std::ios::binary);
    // Throwing here names the missing file, where an empty text would only fail later as bad JSON.
    if (!in) throw std::runtime_error("cannot read " + file.string());
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// Builds the scene as text in three pieces: the level list, the list of midge references and the
// midge objects, which are then put into one template. Doubled braces are literal JSON braces,
// single ones are places for values.
inline std::string TestGameScene(const SceneOptions& options) {
    std::string levels;
    // The separator goes before each entry but the first, so the list has no trailing comma and
    // one level or none is still valid JSON.
    for (int i = 0; i < options.levels; ++i)
        levels += fmt::format("{}\"@levels/test_level_{}\"", i ? ", " : "", i);
    std::string midgeList;
    std::string midgeObjects;
    // Each midge appears twice, as a reference in the controller's list and as an object of its
    // own. Both use the id made from i, so they must stay in step.
    for (int i = 0; i < options.midges; ++i) {
        midgeList += fmt::format("{}\"#m{}\"", i ? ", " : "", i);
        // Each object's text starts with its own comma, so the pieces can follow the "midges"
        // object directly, and a swarm of 0 leaves nothing behind. Midge 0 leads at z 0 and each
        // next one stands 0.05 further back, so midge 4 is at -0.2.
        midgeObjects += fmt::format(
            R"(,
  {{"id": "m{0}", "template": "templates/midge", "name": "Midge{0}", "parent": "#midges", "position": [0, 0, {1}],
   "components": [{{"type": "Midges", "_isLeader": {2}, "_midgesIndex": {0}}}]}})",
            i, -0.05 * i, i == 0 ? "true" : "false");
    }
    // In the scene "#" points to an object by its id and "@" to an asset by its path, so renaming
    // an id means changing each reference to it. The values are passed by name, which lets them
    // stand anywhere in the text.
    return fmt::format(R"({{"objects": [
  {{"id": "game", "name": "GameController", "components": [{{"type": "GameController", "_uIController": "#hud",
    "_mainCameraTr": "#camera", "_finish": "#finish", "_levels": [{levels}], "_analyticsManager": "#analytics",
    "_midgesController": "#swarm"}}]}},
  {{"id": "analytics", "name": "Analytics", "components": [{{"type": "SdkStartup"}}, {{"type": "AnalyticsManager"}}]}},
  {{"id": "hud", "name": "HUD", "components": [{{"type": "Canvas"}}, {{"type": "UIController", "_winPanel": "#winPanel",
    "_losePanel": "#losePanel", "_gamePanel": "#gamePanel", "_tapToStartPanel": "#tapToStart",
    "_progressFillAmount": "#fill", "_levelText": "#levelText"}}]}},
  {{"id": "tapToStart", "name": "TapToStart", "parent": "#hud", "active": false}},
  {{"id": "gamePanel", "name": "GamePanel", "parent": "#hud", "active": false}},
  {{"id": "fill", "name": "Fill", "parent": "#gamePanel", "components": [{{"type": "Image", "fillAmount": 0}}]}},
  {{"id": "levelText", "name": "LevelText", "parent": "#gamePanel", "components": [{{"type": "TextLabel"}}]}},
  {{"id": "winPanel", "name": "WinPanel", "parent": "#hud", "active": false, "components": [{{"type": "WinScreen",
    "_winParticle": "#winBurst", "_winBg": "#winBg", "_winText": "#winText", "_tapToContinueText": "#winPrompt",
    "_continueButton": "#continue", "_unlockLocation": null,
    "onContinueClick": [{{"target": "#game", "call": "GameController.RestartScene"}}]}}]}},
  {{"id": "winBurst", "parent": "#winPanel", "components": [{{"type": "ParticleEffect", "playOnAwake": false}}]}},
  {{"id": "winBg", "parent": "#winPanel", "components": [{{"type": "RectTransform"}}]}},
  {{"id": "winText", "parent": "#winBg", "components": [{{"type": "TextLabel", "text": "LEVEL COMPLETE"}}]}},
  {{"id": "winPrompt", "parent": "#winPanel", "components": [{{"type": "FadeGroup"}}]}},
  {{"id": "continue", "parent": "#winPanel", "components": [{{"type": "Button"}}]}},
  {{"id": "losePanel", "name": "LosePanel", "parent": "#hud", "active": false, "components": [{{"type": "LoseScreen",
    "_winBg": "#loseBg", "_winText": "#loseText", "_tapToRestartText": "#losePrompt", "_bg": "#backdrop",
    "_restartButton": "#restart", "onRestartClick": [{{"target": "#game", "call": "GameController.RestartScene"}}]}}]}},
  {{"id": "backdrop", "parent": "#losePanel", "components": [{{"type": "FadeGroup", "alpha": 0.4}}]}},
  {{"id": "loseBg", "parent": "#losePanel", "components": [{{"type": "RectTransform"}}]}},
  {{"id": "loseText", "parent": "#loseBg", "components": [{{"type": "TextLabel", "text": "FAILED"}}]}},
  {{"id": "losePrompt", "parent": "#losePanel", "components": [{{"type": "FadeGroup"}}]}},
  {{"id": "restart", "parent": "#losePanel", "components": [{{"type": "Button"}}]}},
  {{"id": "swarm", "name": "MidgesController", "components": [{{"type": "MidgesController",
    "_folowPointTransform": "#followPoint", "_cameraFollowPoint": "#cameraPoint", "_midges": [{midgeList}],
    "_midgesTemplate": "@templates/midge", "_textLabel": "#counter", "_moveSpeed": {speed},
    "_sideSpeedScaler": 1.0, "_lerpSmooth": 1.0}}]}},
  {{"id": "followPoint", "name": "FollowPoint"}},
  {{"id": "cameraPoint", "name": "CameraPoint"}},
  {{"id": "counter", "name": "Counter", "parent": "#cameraPoint", "components": [{{"type": "TextMesh3D"}}]}},
  {{"id": "midges", "name": "Midges"}}{midgeObjects},
  {{"id": "camera", "name": "Camera", "position": [0, 2, -2], "components": [{{"type": "Camera"}},
    {{"type": "CameraController", "_playerTransform": "#cameraPoint"}}]}},
  {{"id": "finish", "name": "Finish", "tag": "Finish", "position": [0, 0, {finish}],
    "components": [{{"type": "BoxCollider", "isTrigger": true, "size": [4, 1, 0.4]}}]}}
]}})",
                       fmt::arg("levels", levels), fmt::arg("midgeList", midgeList),
                       fmt::arg("midgeObjects", midgeObjects), fmt::arg("speed", options.moveSpeed),
                       fmt::arg("finish", options.finishZ));
}

class GameSceneTest : public testing_support::RuntimeTest {
protected:
    GameSceneTest() {
        // Runs before a derived fixture's constructor, so such a fixture can write and load scenes
        // in its own.
        RegisterTypesForTests();
        for (const char* name :
             {"midge", "gate", "wood", "block_row_2", "block_row_3", "block_row_4", "obstacle"}) {
            // The path is the same in the source assets and in the test's copy, so references like
            // "@templates/midge" resolve without change.
            const std::string relative = fmt::format("templates/{}.json", name);
            WriteAsset(relative, ReadSourceAsset(relative));
        }
        // Each level holds a single object named after its index, which lets a test tell by name
        // which level was built.
        for (int i = 0; i < 3; ++i) {
            WriteAsset(fmt::format("levels/test_level_{}.json", i),
                       fmt::format(R"({{"objects": [{{"name": "TestLevel{}"}}]}})", i));
        }
    }

    // The shipped scene "Game" with its templates, levels and sounds, in place of the test scene.
    void WriteShippedGame() {
        // Replaces what the fixture's constructor wrote wherever the names match. Tests using this
        // load the scene themselves, with LoadNow instead of LoadGame.
        const std::filesystem::path source = engine::DefaultAssetDirectory();
        for (const char* folder : {"templates", "levels", "sounds"}) {
            for (const auto& entry : std::filesystem::directory_iterator(source / folder)) {
                const std::string relative = std::string(folder) + "/" + entry.path().filename().string();
                WriteAsset(relative, ReadSourceAsset(relative));
            }
        }
        WriteAsset("scenes/Game.json", ReadSourceAsset("scenes/Game.json"));
        // LoadGame would add the input controller, but it is not used with the shipped scene, so
        // it is created here.
        World().CreateObject("InputController").AddComponent<tarnel::InputController>();
    }

    // Writes the test scene and loads it; the first frame (the level build) is not run yet.
    void LoadGame(const SceneOptions& options = {}) {
        // The scene file is written again on each call, so a test can load the game a second time
        // with other options.
        WriteAsset("scenes/Game.json", TestGameScene(options));
        // Creates a controller only if there is none, so loading twice in one test does not add a
        // second one.
        if (tarnel::InputController::Instance() == nullptr) {
            World().CreateObject("InputController").AddComponent<tarnel::InputController>();
        }
        Engine().GetScenes().LoadNow("Game");
    }
    // Loads the game and runs its first frame: the level is built and the game waits for a tap.
    void StartAttempt(const SceneOptions& options = {}) {
        LoadGame(options);
        // Checks of the start state belong after this frame, since the level does not exist before
        // it.
        Frames(1);
    }
    // Starts over on the same saved data, as the next run of the game would.
    void NextRun() {
        Restart();
        // The types are registered again after the restart, before the test loads a scene. The
        // caller still has to start an attempt and must fetch its objects anew.
        RegisterTypesForTests();
    }

    // Dereferenced without a check, so a scene with a GameController must be loaded first. Swarm
    // and MidgeAt depend on this too.
    midges::GameController& Game() { return *midges::GameController::Instance(); }
    midges::MidgesController& Swarm() { return *Game().MidgesController(); }
    // Searched for on each call, so it finds the current scene's HUD after a reload. A reference
    // kept from before the reload must not be used.
    midges::UIController& Hud() { return *World().FindObjectOfType<midges::UIController>(); }
    engine::SceneObject& Template(std::string_view path) { return Engine().GetAssets().Template(path); }
    engine::SceneObject& Place(std::string_view templatePath, engine::Vector3 position) {
        return World().Instantiate(Template(templatePath), position, engine::IdentityRotation());
    }

    // Only queues the event. The game sees it when the next frame runs, so several pushes can
    // share one frame, as a tap does.
    void Push(engine::PlatformEvent::Kind kind, engine::Vector2 position = {540.0f, 960.0f}) {
        engine::PlatformEvent event;
        event.kind = kind;
        event.position = position;
        Engine().PushEvent(event);
    }
    // A press and release within one frame.
    void Tap() {
        Push(engine::PlatformEvent::Kind::PointerDown);
        Push(engine::PlatformEvent::Kind::PointerUp);
        Frames(1);
    }
    // From TapToStart into play.
    void StartPlay() {
        // The assertion leaves only this helper, not the test that called it. If the game did not
        // start, the test is marked as failed but runs on.
        Tap();
        ASSERT_EQ(Game().GameState(), midges::GameState::GamePlay);
    }
    float Now() const { return engine::Time::Now(); }
    // Turns seconds into whole frames at 60 per second, rounded to the nearest: 0.25 s gives 15
    // frames and 1.98 s gives 119. Anything shorter than half a frame runs none.
    void RunFor(float seconds) { Frames(static_cast<int>(seconds * 60.0f + 0.5f)); }

    // An index past the end throws instead of reading beyond the list, so a swarm that is too
    // small fails clearly.
    midges::Midges& MidgeAt(std::size_t index) { return *Swarm().Midges().at(index); }
    std::vector<nlohmann::json> TraceEvents(std::string_view event) const {
        std::vector<nlohmann::json> found;
        // The trace holds one JSON object per line. The matches keep their order, so back() on the
        // result is the latest event, but a caller must know that there is at least one.
        std::istringstream lines(TraceText());
        for (std::string line; std::getline(lines, line);) {
            nlohmann::json parsed = nlohmann::json::parse(line);
            // The default covers objects without an event field, which are passed over unless the
            // caller asks for an empty name.
            if (parsed.value("event", "") == event) found.push_back(std::move(parsed));
        }
        return found;
    }
};

}  // namespace game_tests
