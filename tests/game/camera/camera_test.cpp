/*
 * Moves a followed point and checks where the camera stands afterwards. Most tests use a
 * two-object scene whose transforms the fixture keeps; the last one plays a real attempt to see
 * what the end of the game does. Frames must run between moving the point and reading the camera,
 * because the camera follows during a frame.
 */
#include <gtest/gtest.h>

#include "engine/runtime/scene_system.h"
#include "game/camera/camera_controller.h"
#include "game/support/game_scene_test.h"

namespace game_tests {
namespace {

class FollowCamera : public GameSceneTest {
protected:
    // A camera at (1, 2, -3) following a point at the origin, without a game controller.
    void LoadCameraScene(bool lerpIsOn, float lerpSpeed) {
        // fmt writes a bool as true or false, which is valid JSON as it stands.
        WriteAsset("scenes/Camera.json", fmt::format(R"({{"objects": [
          {{"id": "target", "name": "Target"}},
          {{"id": "camera", "name": "Camera", "position": [1, 2, -3], "components": [{{"type": "CameraController",
            "_playerTransform": "#target", "_lerpIsOn": {}, "_lerpSpeed": {}}}]}}]}})",
                                                     lerpIsOn, lerpSpeed));
        Engine().GetScenes().LoadNow("Camera");
        Frames(1);
        // The pointers belong to the loaded scene and are null until this function has run.
        target = &World().Find("Target")->GetTransform();
        camera = &World().Find("Camera")->GetTransform();
    }
    engine::Transform* target = nullptr;
    engine::Transform* camera = nullptr;
};

TEST_F(FollowCamera, KeepsItsDistanceAlongTheRunAndIgnoresSidewaysAndUp) {
    LoadCameraScene(false, 0.0f);
    // The offset is camera minus target at the start: (1, 2, -3) - (0, 0, 0).
    EXPECT_EQ(camera->GetObject().GetComponent<midges::CameraController>()->offset,
              engine::Vector3(1, 2, -3));
    target->SetPosition({0.7f, 1.5f, 0.0f});
    Frames(1);
    EXPECT_EQ(camera->Position(), engine::Vector3(1, 2, -3));
    target->SetPosition({0.7f, 1.5f, 4.0f});
    Frames(1);
    // Only z follows: 4 + (-3) is 1, while x and y keep their starting values.
    EXPECT_EQ(camera->Position(), engine::Vector3(1, 2, 1));
}

struct SmoothingCase {
    float lerpSpeed;
    // The number of entries also sets how many frames the test runs.
    std::vector<float> zAfterFrames;  // target moved from 0 to 10
};

class Smoothing : public FollowCamera, public testing::WithParamInterface<SmoothingCase> {};

TEST_P(Smoothing, CoversAFixedFractionOfTheRemainingDistancePerFrame) {
    const SmoothingCase c = GetParam();
    LoadCameraScene(true, c.lerpSpeed);
    target->SetPosition({0.0f, 0.0f, 10.0f});
    for (float expected : c.zAfterFrames) {
        Frames(1);
        EXPECT_NEAR(camera->Position().z, expected, 1e-4f);
        EXPECT_EQ(camera->Position().x, 1.0f);
    }
}

// The goal is 10 - 3 = 7, a distance of 10 from -3. Speed 0.1 covers a tenth of what remains: -2,
// then -2 + 0.9 = -1.1, then -1.1 + 0.81 = -0.29. Speed 2.5 lands on 7 as speed 1 does, without
// overshooting.
INSTANTIATE_TEST_SUITE_P(FollowCamera, Smoothing,
                         testing::Values(SmoothingCase{0.0f, {-3.0f, -3.0f, -3.0f}},
                                         SmoothingCase{1.0f, {7.0f, 7.0f}}, SmoothingCase{2.5f, {7.0f}},
                                         SmoothingCase{0.1f, {-2.0f, -1.1f, -0.29f}}));

TEST_F(FollowCamera, StandsStillFromTheFrameTheGameEnds) {
    StartAttempt();
    StartPlay();
    RunFor(0.5f);
    // This local hides the fixture's pointer of the same name, which stays null because
    // LoadCameraScene is not called here.
    engine::Transform& camera = *Game().MainCameraTr();
    EXPECT_NEAR(camera.Position().z, Swarm().FolowPointTransform()->Position().z - 2.0f, 0.05f);
    Game().GameOver(false);
    const engine::Vector3 stopped = camera.Position();
    Swarm().FolowPointTransform()->SetPosition({0.0f, 0.0f, 8.0f});
    RunFor(0.5f);
    EXPECT_EQ(camera.Position(), stopped);
}

}  // namespace
}  // namespace game_tests
