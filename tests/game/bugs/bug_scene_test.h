/*
 * Builds a bug scene as JSON text from a few options and gives tests a fixture to run it.
 * StartBugAttempt writes the level and the scene as assets, loads the scene by name and runs a
 * frame; after that the accessors reach the controller, the bugs and the counter text. The pieces
 * are tied together by ids and asset paths inside the text, so a name changed in one function has
 * to change in the others too.
 */
#pragma once
// A test copy of the scene "BugGame": the game's own bug template, a leader point with chosen
// formation points, chosen bugs and one level whose navigation mesh is a 2 x 20 track, with a
// wall on it if asked; loaded into a fresh runtime per test with an input controller.

#include <fmt/format.h>

#include <string>
#include <vector>

#include "engine/runtime/scene_system.h"
#include "game/bugs/bug.h"
#include "game/bugs/bug_controller.h"
#include "tests/game/support/game_scene_test.h"

namespace bug_tests {

// The default bugs and points are equal, and the leader starts at the origin, so each bug begins
// exactly on its formation point. A test that changes one list usually has to look at the other.
struct BugSceneOptions {
    std::vector<engine::Vector3> bugs{{-0.15f, 0, -0.1f}, {-0.05f, 0, -0.1f}, {0.05f, 0, -0.1f}, {0.15f, 0, -0.1f}};
    // Local to the leader point, which starts at the origin.
    std::vector<engine::Vector3> points{{-0.15f, 0, -0.1f}, {-0.05f, 0, -0.1f}, {0.05f, 0, -0.1f}, {0.15f, 0, -0.1f}};
    // With speed 0 the swarm gets no forward speed from the scene, so a test that needs a run has
    // to set one.
    float moveSpeed = 0.0f;
    // The navigation mesh is centred on z = 8 with a length of 20, so it covers -2 to 18 and the
    // finish at 9 lies on it.
    float finishZ = 9.0f;
    // A wall across x in [-1, 0.4] at this z, when set.
    float wallZ = 0.0f;
    // The wall has its own switch because 0 is a valid wallZ; while this is false, wallZ is not
    // used.
    bool wall = false;
};

// Gives the references for a JSON array: prefix b and count 2 yield "#b0", "#b1". A count of 0
// yields an empty text, which leaves a valid empty array.
inline std::string List(const char* prefix, std::size_t count) {
    std::string list;
    for (std::size_t i = 0; i < count; ++i) list += fmt::format("{}\"#{}{}\"", i ? ", " : "", prefix, i);
    return list;
}

// Writes the objects that List refers to, so both need the same prefix and the same count. Each
// entry starts with a comma because it is placed behind an existing object, and an empty vector
// therefore adds nothing. The text in extra goes in unchanged and must bring its own leading
// comma.
inline std::string Objects(const char* prefix, const std::vector<engine::Vector3>& at, const char* parent,
                           const char* extra) {
    std::string objects;
    for (std::size_t i = 0; i < at.size(); ++i) {
        // Doubled braces stand for single ones in the output. The first bug becomes an object with
        // id and name b0, parent #bugRoot and position [-0.15, 0, -0.1].
        objects += fmt::format(R"(,
  {{"id": "{0}{1}", "name": "{0}{1}", "parent": "#{2}", "position": [{3}, {4}, {5}]{6}}})", prefix, i, parent,
                               at[i].x, at[i].y, at[i].z, extra);
    }
    return objects;
}

inline std::string TestBugScene(const BugSceneOptions& options) {
    // The points and bugs placeholders follow the closing brace of their parent object without a
    // comma, since Objects supplies it. The entry in _levels must match the path under which
    // StartBugAttempt stores the level.
    return fmt::format(R"({{"objects": [
  {{"id": "game", "name": "GameController", "components": [{{"type": "GameController", "_uIController": "#hud",
    "_bugController": "#swarm", "_mainCameraTr": "#camera", "_finish": "#finish", "_levels": ["@levels/bug_test_level"],
    "_analyticsManager": "#analytics", "_midgesController": null}}]}},
  {{"id": "analytics", "name": "Analytics", "components": [{{"type": "SdkStartup"}}, {{"type": "AnalyticsManager"}}]}},
  {{"id": "hud", "name": "HUD", "components": [{{"type": "Canvas"}}, {{"type": "UIController", "_winPanel": "#winPanel",
    "_losePanel": "#losePanel", "_gamePanel": "#gamePanel", "_tapToStartPanel": "#tapToStart",
    "_progressFillAmount": "#fill", "_levelText": "#levelText"}}]}},
  {{"id": "tapToStart", "name": "TapToStart", "parent": "#hud", "active": false}},
  {{"id": "gamePanel", "name": "GamePanel", "parent": "#hud", "active": false}},
  {{"id": "fill", "name": "Fill", "parent": "#gamePanel", "components": [{{"type": "Image", "fillAmount": 0}}]}},
  {{"id": "levelText", "name": "LevelText", "parent": "#gamePanel", "components": [{{"type": "TextLabel"}}]}},
  {{"id": "winPanel", "name": "WinPanel", "parent": "#hud", "active": false}},
  {{"id": "losePanel", "name": "LosePanel", "parent": "#hud", "active": false}},
  {{"id": "swarm", "name": "BugController", "components": [{{"type": "BugController", "_pointForLeader": "#leader",
    "_bugs": [{bugList}], "_pointsForBugs": [{pointList}], "_bugTemplate": "@templates/bug", "_textLabel": "#counter",
    "_cameraFollowPoint": "#cameraPoint", "_moveSpeed": {speed}, "_sideSpeedScaler": 1.0, "_lerpSmooth": 1.0}}]}},
  {{"id": "leader", "name": "LeaderPoint"}}{points},
  {{"id": "cameraPoint", "name": "CameraPoint"}},
  {{"id": "counter", "name": "Counter", "parent": "#cameraPoint", "components": [{{"type": "TextMesh3D"}}]}},
  {{"id": "bugRoot", "name": "Bugs"}}{bugs},
  {{"id": "camera", "name": "Camera", "position": [0, 2, -2], "components": [{{"type": "Camera"}}]}},
  {{"id": "finish", "name": "Finish", "tag": "Finish", "position": [0, 0, {finish}],
    "components": [{{"type": "BoxCollider", "isTrigger": true, "size": [4, 1, 0.4]}}]}}
]}})",
                       fmt::arg("bugList", List("b", options.bugs.size())),
                       fmt::arg("pointList", List("p", options.points.size())),
                       fmt::arg("points", Objects("p", options.points, "leader", "")),
                       fmt::arg("bugs", Objects("b", options.bugs, "bugRoot", R"(, "template": "templates/bug")")),
                       fmt::arg("speed", options.moveSpeed), fmt::arg("finish", options.finishZ));
}

inline std::string TestBugLevel(const BugSceneOptions& options) {
    std::string wall;
    if (options.wall) {
        // Centred on x = -0.3, the wall reaches 0.7 to both sides, from -1 to 0.4. The track ends
        // at x = 1, so a gap of 0.6 stays open on the right. Without a wall the text is empty and
        // the level holds just its surface.
        wall = fmt::format(R"(,
  {{"template": "templates/bug_obstacle", "name": "Wall", "parent": "#level", "position": [-0.3, 0, {}],
   "scale": [7, 1, 0.4]}})",
                           options.wallZ);
    }
    return fmt::format(R"({{"objects": [
  {{"id": "level", "name": "BugTestLevel", "components": [{{"type": "NavMeshSurface", "center": [0, 0, 8],
    "size": [2, 0, 20], "agentRadius": 0.05, "agentHeight": 0.1}}]}}{}
]}})",
                       wall);
}

class BugSceneTest : public game_tests::GameSceneTest {
protected:
    BugSceneTest() {
        // The scene and the level name these templates by path, so they are copied under the same
        // relative path before a test can load anything.
        for (const char* name : {"bug", "bug_obstacle"}) {
            const std::string relative = fmt::format("templates/{}.json", name);
            WriteAsset(relative, game_tests::ReadSourceAsset(relative));
        }
    }
    // Both assets must be written before LoadNow, which looks the scene up by name. Options are
    // given once per call; a new call overwrites both files.
    void StartBugAttempt(const BugSceneOptions& options = {}) {
        WriteAsset("levels/bug_test_level.json", TestBugLevel(options));
        WriteAsset("scenes/BugGame.json", TestBugScene(options));
        // An existing controller is kept, so a second attempt in the same runtime does not add
        // another one.
        if (tarnel::InputController::Instance() == nullptr) {
            World().CreateObject("InputController").AddComponent<tarnel::InputController>();
        }
        Engine().GetScenes().LoadNow("BugGame");
        Frames(1);
    }
    midges::BugController& Bugs() { return *Game().BugController(); }
    // An index past the end throws std::out_of_range. Valid after StartBugAttempt, like Bugs().
    midges::Bug& BugAt(std::size_t index) { return *Bugs().Bug().at(index); }
    std::string CounterText() const {
        std::string text;
        for (const auto& event : TraceEvents("label")) {
            // Later events overwrite earlier ones, so the result is the last text the counter
            // traced, or an empty string if it traced none.
            if (event["object"] == "Counter") text = event["text"];
        }
        return text;
    }
};

}  // namespace bug_tests
