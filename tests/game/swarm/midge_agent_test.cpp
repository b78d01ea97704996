/*
 * Checks how single midges and the whole swarm react to the finish, obstacles, the midge ahead and
 * the pointer. Midges are moved by teleporting them and then running frames, so physics reports
 * the contact as it would in play. Steering goes through platform events instead, and its effect
 * is read from the pending x position and the follow point. Outside play the finish must have no
 * effect, so the tests that need play start it explicitly.
 */
#include <gtest/gtest.h>

#include "game/support/game_scene_test.h"

namespace game_tests {
namespace {

using midges::GameState;

// Teleport runs the frames itself, so a caller can check the outcome of a contact right after it
// returns.
class MidgeAgent : public GameSceneTest {
protected:
    // Moves a midge there between frames; the next physics step sees it.
    void Teleport(midges::Midges& midge, engine::Vector3 position) {
        midge.GetTransform().SetPosition(position);
        Frames(2);
    }
};

// Index 3 is a follower, so this shows that the win does not depend on the leader arriving.
TEST_F(MidgeAgent, AFollowerReachingTheFinishDuringPlayWins) {
    StartAttempt();
    StartPlay();
    Teleport(MidgeAt(3), {0.0f, 0.0f, 20.0f});
    EXPECT_EQ(Game().GameState(), GameState::GameOver);
    EXPECT_TRUE(Game().IsWin());
}

TEST_F(MidgeAgent, TheFinishDoesNothingOutsidePlay) {
    StartAttempt();
    Teleport(MidgeAt(0), {0.0f, 0.0f, 20.0f});
    EXPECT_EQ(Game().GameState(), GameState::TapToStart) << "not before play";
    // Takes the leader off the finish again, so that play does not begin with a midge already
    // standing there.
    MidgeAt(0).GetTransform().SetPosition({0.0f, 0.0f, 0.0f});
    StartPlay();
    Game().GameOver(false);
    // Drops what was logged up to the loss, so the warning count covers only the second arrival at
    // the finish.
    log.Clear();
    Teleport(MidgeAt(2), {0.0f, 0.0f, 20.0f});
    EXPECT_FALSE(Game().IsWin());
    EXPECT_EQ(log.Count(engine::LogLevel::Warning), 0) << "no second result is even asked for";
}

// The obstacle stands at x = 0.5 and the expected bounds are 0.2 to either side of it, not the
// midge's own x: a leader at 0.6 gives a left bound of 0.7. A follower leaves both bounds at their
// defaults.
struct ObstacleCase {
    const char* name;
    std::size_t midge;
    float midgeX;
    float left;
    float right;
};

class ObstacleBounds : public MidgeAgent, public testing::WithParamInterface<ObstacleCase> {};

TEST_P(ObstacleBounds, NarrowWhileTheLeaderPassesAndComeBackAfter) {
    const ObstacleCase c = GetParam();
    StartAttempt();
    Place("templates/obstacle", {0.5f, 0.0f, 3.0f});
    Teleport(MidgeAt(c.midge), {c.midgeX, 0.0f, 3.0f});
    EXPECT_FLOAT_EQ(Swarm().ClampLeft(), c.left);
    EXPECT_FLOAT_EQ(Swarm().ClampRight(), c.right);
    // Moving to z = -3 ends the contact, after which both default bounds must be back, whichever
    // side was narrowed.
    Teleport(MidgeAt(c.midge), {c.midgeX, 0.0f, -3.0f});
    EXPECT_FLOAT_EQ(Swarm().ClampLeft(), -0.87f);
    EXPECT_FLOAT_EQ(Swarm().ClampRight(), 0.87f);
}

INSTANTIATE_TEST_SUITE_P(Swarm, ObstacleBounds,
                         testing::Values(ObstacleCase{"LeaderLeftOfIt", 0, 0.3f, -0.87f, 0.3f},
                                         ObstacleCase{"LeaderRightOfIt", 0, 0.6f, 0.7f, 0.87f},
                                         ObstacleCase{"Follower", 1, 0.3f, -0.87f, 0.87f}),
                         [](const testing::TestParamInfo<ObstacleCase>& info) {
                             return std::string(info.param.name);
                         });

// The midge stays at the obstacle for several frames, yet only the entry and the exit may be
// traced.
TEST_F(MidgeAgent, ObstacleBoundsAreTraced) {
    StartAttempt();
    Place("templates/obstacle", {0.5f, 0.0f, 3.0f});
    Teleport(MidgeAt(0), {0.3f, 0.0f, 3.0f});
    Teleport(MidgeAt(0), {0.3f, 0.0f, -3.0f});
    const auto bounds = TraceEvents("obstacle_bounds");
    ASSERT_EQ(bounds.size(), 2u);
    EXPECT_EQ(bounds[0]["cause"], "enter");
    EXPECT_FLOAT_EQ(bounds[0]["right"].get<float>(), 0.3f);
    EXPECT_EQ(bounds[1]["cause"], "exit");
}

TEST_F(MidgeAgent, TheLeaderChasesTheFollowPointAndTheOthersTheMidgeAhead) {
    StartAttempt();
    StartPlay();
    RunFor(1.0f);
    const float point = Swarm().FolowPointTransform()->Position().z;
    // The follow point runs at 2 units per second, so one second brings it to z = 2; the tolerance
    // is about one and a half frames of movement.
    EXPECT_NEAR(point, 2.0f, 0.05f);
    // Starts as the follow point and then takes the z of each midge in turn, so every midge is
    // compared with the one it chases.
    float ahead = point;
    for (std::size_t i = 0; i < 5; ++i) {
        const engine::Transform& t = MidgeAt(i).GetTransform();
        EXPECT_LT(t.Position().z, ahead) << "midge " << i << " trails what it chases";
        EXPECT_GT(t.Position().z, ahead - 0.5f) << "midge " << i << " keeps up";
        EXPECT_GT(t.Forward().z, 0.95f) << "midge " << i << " faces the run";
        ahead = t.Position().z;
    }
}

TEST_F(MidgeAgent, AFollowerWhoseMidgeAheadIsGoneStandsStill) {
    StartAttempt();
    StartPlay();
    RunFor(0.5f);
    World().Destroy(MidgeAt(1).GetObject());
    // Lets the destruction take effect before the position is recorded.
    Frames(1);
    const engine::Vector3 before = MidgeAt(2).GetTransform().Position();
    RunFor(0.5f);
    // Exact equality: midge 2 must neither move on nor pick midge 0 as its new target.
    EXPECT_EQ(MidgeAt(2).GetTransform().Position(), before);
}

// The drift back used to log "vvv" per midge and frame of play: thousands of lines per block.
TEST_F(MidgeAgent, AReturnToRunLogsOnceWhileEveryMidgeDriftsBack) {
    StartAttempt();
    StartPlay();
    engine::Transform& body = *MidgeAt(2).Body();
    // Gives the body an offset from its midge, so that there is something to drift back from.
    body.SetLocalPosition({0.0f, 0.0f, 0.3f});
    Swarm().ReturnMidgessToRun();
    // Half a second at 60 frames per second: long enough to shrink the offset, too short to end
    // the return.
    Frames(30);
    EXPECT_EQ(log.Count("vvv"), 1);
    EXPECT_TRUE(MidgeAt(1).IsEndingAttack());
    EXPECT_LT(body.LocalPosition().z, 0.3f);
    RunFor(1.5f);
    EXPECT_FALSE(MidgeAt(1).IsEndingAttack());
    EXPECT_EQ(log.Count("vvv"), 1);
}

// Drag leaves the pointer down, so a test that needs it up calls Release. The moves are four equal
// steps: from 100 to 370 they land on 167.5, 235, 302.5 and 370.
class Steering : public GameSceneTest {
protected:
    // Presses at x0, moves to x1 over a few frames and keeps holding until every drag has
    // reached the swarm (the touch record reports each frame's movement one frame late).
    void Drag(float x0, float x1) {
        Push(engine::PlatformEvent::Kind::PointerDown, {x0, 500.0f});
        Frames(1);
        for (int i = 1; i <= 4; ++i) {
            Push(engine::PlatformEvent::Kind::PointerMove,
                 {x0 + (x1 - x0) * static_cast<float>(i) / 4.0f, 500.0f});
            Frames(1);
        }
        Frames(3);
    }
    // The event carries x = 0 wherever the drag ended; the steering tests rely on that jump not
    // counting as movement.
    void Release() {
        Push(engine::PlatformEvent::Kind::PointerUp, {0.0f, 500.0f});
        Frames(1);
    }
};

TEST_F(Steering, TheFirstPressStartsPlayAndTheSwarmMovesInThatFrame) {
    StartAttempt();
    Push(engine::PlatformEvent::Kind::PointerDown);
    Frames(1);
    EXPECT_EQ(Game().GameState(), GameState::GamePlay);
    EXPECT_TRUE(Swarm().IsMouseInput());
    // One frame of movement at 2 units per second, so the press may not cost a frame of delay.
    EXPECT_NEAR(Swarm().FolowPointTransform()->Position().z, 2.0f / 60.0f, 1e-5f);
}

// A drag across the full width of 540 moves the target by 1. So 270 to the right gives 0.5, and
// 135 back to the left takes off 0.25.
TEST_F(Steering, ADragOfHalfTheScreenMovesTheTargetByHalfTheScaler) {
    StartAttempt();
    StartPlay();
    Drag(100.0f, 370.0f);
    EXPECT_NEAR(Swarm().PendingXPosition(), 0.5f, 1e-4f);
    EXPECT_NEAR(Swarm().FolowPointTransform()->Position().x, 0.5f, 1e-4f)
        << "the test scene closes the gap at once";
    Release();
    Drag(370.0f, 235.0f);
    EXPECT_NEAR(Swarm().PendingXPosition(), 0.25f, 1e-4f);
}

TEST_F(Steering, TheTargetStaysWithinTheDefaultBounds) {
    StartAttempt();
    StartPlay();
    Drag(0.0f, 540.0f);
    EXPECT_FLOAT_EQ(Swarm().PendingXPosition(), 0.87f);
    Release();
    Drag(540.0f, 0.0f);
    // One full-width drag is not enough to reach the other side: 0.87 - 1 is -0.13, and only the
    // second one passes -0.87 and is held there.
    Drag(540.0f, 0.0f);
    EXPECT_FLOAT_EQ(Swarm().PendingXPosition(), -0.87f);
}

TEST_F(Steering, TheTargetDoesNotPassTheBoundOfAnObstacle) {
    StartAttempt();
    StartPlay();
    // Sets the bound directly, without an obstacle in the scene, so only the clamping is under
    // test.
    Swarm().Obstacle(engine::vectors::Right, 0.3f);
    Drag(0.0f, 540.0f);
    EXPECT_FLOAT_EQ(Swarm().PendingXPosition(), 0.3f);
    Swarm().ObstacleExit();
    Drag(0.0f, 540.0f);
    EXPECT_FLOAT_EQ(Swarm().PendingXPosition(), 0.87f);
}

TEST_F(Steering, DragWhileThePointerIsUpWaitsAndTheFollowPointStays) {
    StartAttempt();
    StartPlay();
    Drag(200.0f, 470.0f);
    Release();
    const float x = Swarm().FolowPointTransform()->Position().x;
    RunFor(0.5f);
    EXPECT_FLOAT_EQ(Swarm().FolowPointTransform()->Position().x, x);
}

}  // namespace
}  // namespace game_tests
