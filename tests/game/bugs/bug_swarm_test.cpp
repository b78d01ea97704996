// The bug swarm through the frame loop: its count and gate operations, the choice of
// formation points, the attack on a block and the return to run, steering, the finish, and
// bugs walking on the navigation mesh.

#include <gtest/gtest.h>

#include <cmath>

#include "engine/runtime/time.h"
#include "tests/game/bugs/bug_scene_test.h"

namespace bug_tests {
namespace {

using engine::Vector3;
using midges::GameState;
using midges::MultyType;

// Bugs stand 0.06 apart from x = -0.3 to the right: Row(5) ends at -0.06 and Row(9) at 0.18. A
// count of zero gives an empty swarm, which one of the gate cases needs.
std::vector<Vector3> Row(int count, float z = -0.1f) {
    std::vector<Vector3> at;
    for (int i = 0; i < count; ++i) at.push_back({-0.3f + 0.06f * static_cast<float>(i), 0.0f, z});
    return at;
}

class BugSwarm : public BugSceneTest {};

TEST_F(BugSwarm, FourBugsShowFourAndPlusThreeAddsNextToTheFirstThree) {
    StartBugAttempt();
    EXPECT_EQ(CounterText(), "4");
    std::vector<Vector3> first;
    // Positions are copied before the operation, because the new bugs go to the front and shift
    // the indices.
    for (std::size_t i = 0; i < 3; ++i) first.push_back(BugAt(i).GetTransform().Position());
    Bugs().Multy(MultyType::Plus, 3);
    // No frame runs in between, so the label has to change within the call.
    EXPECT_EQ(CounterText(), "7");
    ASSERT_EQ(Bugs().Bug().size(), 7u);
    // The new bugs come first in the list, each beside the bug that made it.
    for (std::size_t i = 0; i < 3; ++i) {
        const Vector3 at = BugAt(i).GetTransform().Position();
        // The allowed offset is far below the 0.1 between neighbours, so a bug placed beside the
        // wrong one would fail.
        EXPECT_NEAR(at.x, first[i].x, 0.0075f);
        EXPECT_NEAR(at.z, first[i].z, 0.005f);
        EXPECT_EQ(at.y, 0.0f);
    }
}

struct OperationCase {
    const char* name;
    int bugs;
    MultyType operation;
    int count;
    // The counter and the length of the list are separate values in the controller, so each case
    // states both.
    int counter;
    std::size_t listed;
    bool lost;
};

class BugOperation : public BugSceneTest, public testing::WithParamInterface<OperationCase> {};

TEST_P(BugOperation, ChangesTheSwarmAndTheLabel) {
    const OperationCase& c = GetParam();
    BugSceneOptions options;
    options.bugs = Row(c.bugs);
    StartBugAttempt(options);
    Bugs().Multy(c.operation, c.count);
    Frames(1);
    EXPECT_EQ(Bugs().BugCounter(), c.counter);
    EXPECT_EQ(Bugs().Bug().size(), c.listed);
    EXPECT_EQ(CounterText(), std::to_string(c.counter));
    // A win also ends in GameOver, so a loss is recognised by both parts together.
    EXPECT_EQ(Game().GameState() == GameState::GameOver && !Game().IsWin(), c.lost);
}

// The division rounds down: 9 / 2 leaves 4, so five go. Dividing by 0 takes one bug, 4 to 3.
// Taking 6 from 4 stops at 0 and loses. Plus with an empty swarm adds nothing, as new bugs come
// from existing ones, and the attempt is lost.
INSTANTIATE_TEST_SUITE_P(
    Bugs, BugOperation,
    testing::Values(OperationCase{"Multiple2On4", 4, MultyType::Multiple, 2, 8, 8, false},
                    OperationCase{"Multiple1KeepsTheCount", 4, MultyType::Multiple, 1, 4, 4, false},
                    OperationCase{"Divide2On9RemovesFive", 9, MultyType::Divide, 2, 4, 4, false},
                    OperationCase{"Divide0RemovesOne", 4, MultyType::Divide, 0, 3, 3, false},
                    OperationCase{"MinusAllLoses", 4, MultyType::Minus, 6, 0, 0, true},
                    OperationCase{"PlusWithNoBugLoses", 0, MultyType::Plus, 3, 0, 0, true}),
    [](const testing::TestParamInfo<OperationCase>& info) { return std::string(info.param.name); });

struct TieCase {
    const char* name;
    std::vector<Vector3> points;
    // An index into `points`, not a position.
    std::size_t chosen;
};

class NearestPoint : public BugSceneTest, public testing::WithParamInterface<TieCase> {};

TEST_P(NearestPoint, TakesTheEarlierOfTwoAtEqualDistance) {
    BugSceneOptions options;
    options.bugs = {{0.0f, 0.0f, 0.0f}};
    options.points = GetParam().points;
    StartBugAttempt(options);
    Frames(1);
    // Compares the transforms themselves, so a bug sent to another point at the same distance does
    // not pass.
    EXPECT_EQ(BugAt(0).Destination(), Bugs().PointsForBugs()[GetParam().chosen].Get());
}

// The tied points lie 0.1 to either side of the bug. In the second case a farther point comes
// first, so the answer is 1 and a search that just kept the first entry would fail.
INSTANTIATE_TEST_SUITE_P(
    Bugs, NearestPoint,
    testing::Values(TieCase{"LeftFirst", {{-0.1f, 0, 0}, {0.1f, 0, 0}, {0.0f, 0, 0.5f}}, 0},
                    TieCase{"RightFirst", {{0.0f, 0, 0.5f}, {0.1f, 0, 0}, {-0.1f, 0, 0}}, 1},
                    TieCase{"NearestWins", {{0.0f, 0, 0.5f}, {0.0f, 0, 0.2f}}, 1}),
    [](const testing::TestParamInfo<TieCase>& info) { return std::string(info.param.name); });

TEST_F(BugSwarm, ABugWithNoPointWithinReachStandsStill) {
    BugSceneOptions options;
    options.bugs = {{0.2f, 0.0f, 0.5f}};
    options.points = {{0.0f, 0.0f, 1500.0f}};
    StartBugAttempt(options);
    StartPlay();
    RunFor(1.0f);
    EXPECT_EQ(BugAt(0).Destination(), nullptr);
    // The comparison is exact: without a destination the bug must not drift even slightly during a
    // second of play.
    EXPECT_EQ(BugAt(0).GetTransform().Position(), Vector3(0.2f, 0.0f, 0.5f));
}

TEST_F(BugSwarm, AfterAnAttackTheLeaderStopsAndBugsReturnToPointsInTurn) {
    BugSceneOptions options;
    options.bugs = Row(5);
    // Fewer points than bugs on purpose, so that the return has to start over at the first point.
    options.points = {{-0.1f, 0, -0.1f}, {0.0f, 0, -0.1f}, {0.1f, 0, -0.1f}};
    options.moveSpeed = 1.0f;
    StartBugAttempt(options);
    // A bare object is enough, as the attack is given just a transform. Nothing bites or ends the
    // attack here, so the test calls ReturnBugsToRun itself.
    engine::SceneObject& block = World().CreateObject("Block");
    block.GetTransform().SetPosition({0.0f, 0.0f, 3.0f});
    StartPlay();
    Bugs().AttackWood(block.GetTransform());
    EXPECT_TRUE(Bugs().IsAttack());
    for (std::size_t i = 0; i < 5; ++i) EXPECT_EQ(BugAt(i).Destination(), &block.GetTransform());

    // Stopped: neither forward nor sideways, while the drag waits.
    const Vector3 stopped = Bugs().PointForLeader()->Position();
    Push(engine::PlatformEvent::Kind::PointerDown, {540.0f, 400.0f});
    Frames(1);
    // Ten moves of 20 pixels, one per frame, drag the pointer from x = 540 to 740.
    for (int i = 0; i < 10; ++i) {
        Push(engine::PlatformEvent::Kind::PointerMove, {540.0f + 20.0f * static_cast<float>(i + 1), 400.0f});
        Frames(1);
    }
    EXPECT_EQ(Bugs().PointForLeader()->Position(), stopped);

    Bugs().ReturnBugsToRun();
    EXPECT_TRUE(Bugs().IsMove());
    for (std::size_t i = 0; i < 5; ++i) {
        // Bugs 0 to 4 get points 0, 1, 2, 0, 1. This is checked before another frame runs, so the
        // call itself must set the destinations.
        EXPECT_EQ(BugAt(i).Destination(), Bugs().PointsForBugs()[i % 3].Get()) << "bug " << i;
    }
    // The drag made while stopped moves the leader at the first steering step.
    Frames(1);
    EXPECT_GT(Bugs().PointForLeader()->Position().x, stopped.x + 0.05f);
    EXPECT_GT(Bugs().PointForLeader()->Position().z, stopped.z);
    // Moving again does not end the attack state at once; it is still on after the first frame and
    // gone 2.1 s later.
    EXPECT_TRUE(Bugs().IsAttack());
    RunFor(2.1f);
    EXPECT_FALSE(Bugs().IsAttack());
}

TEST_F(BugSwarm, ABugAtTheFinishWinsOnlyDuringPlay) {
    BugSceneOptions options;
    // The bug and its point start inside the finish, so the contact exists before play begins and
    // must not win.
    options.bugs = {{0.0f, 0.0f, 5.0f}};
    options.points = {{0.0f, 0.0f, 5.0f}};
    options.finishZ = 5.0f;
    StartBugAttempt(options);
    RunFor(0.5f);
    EXPECT_EQ(Game().GameState(), GameState::TapToStart);
    // Only a contact that begins during play counts: walk out and back in.
    StartPlay();
    // The point is 5 ahead of the leader, so moving the leader to z = 2 puts it at z = 7, well
    // past the finish at 5. Moving the leader back to 0 brings the bug into the finish again, this
    // time during play.
    Bugs().PointForLeader()->SetPosition({0.0f, 0.0f, 2.0f});
    RunFor(2.0f);
    ASSERT_EQ(Game().GameState(), GameState::GamePlay);
    Bugs().PointForLeader()->SetPosition({0.0f, 0.0f, 0.0f});
    RunFor(2.0f);
    EXPECT_EQ(Game().GameState(), GameState::GameOver);
    EXPECT_TRUE(Game().IsWin());
}

TEST_F(BugSwarm, BugsWalkAroundAnObstacleToTheirPointsOnTheGround) {
    BugSceneOptions options;
    options.bugs = Row(4, 0.0f);
    // The points lie behind the wall within its width, so a straight walk would go through it and
    // the bugs have to go round by x above 0.4.
    options.points = {{-0.3f, 0, 3.0f}, {-0.2f, 0, 3.0f}, {-0.1f, 0, 3.0f}, {0.0f, 0, 3.0f}};
    options.wall = true;
    options.wallZ = 1.5f;
    StartBugAttempt(options);
    StartPlay();
    bool wentRound = false;
    for (int frame = 0; frame < 300; ++frame) {
        Frames(1);
        for (std::size_t i = 0; i < 4; ++i) {
            const Vector3 p = BugAt(i).GetTransform().Position();
            ASSERT_EQ(p.y, 0.0f) << "bug " << i << " frame " << frame;
            EXPECT_FALSE(p.x < 0.4f && std::abs(p.z - 1.5f) < 0.2f) << "bug " << i << " in the wall";
            // Without this flag the test could pass with bugs that stay in front of the wall and
            // so never enter it.
            if (std::abs(p.z - 1.5f) < 0.2f && p.x > 0.4f) wentRound = true;
        }
    }
    EXPECT_TRUE(wentRound);
    for (std::size_t i = 0; i < 4; ++i) {
        const Vector3 p = BugAt(i).GetTransform().Position();
        const Vector3 point = Bugs().PointsForBugs()[i]->Position();
        EXPECT_LT(glm::distance(p, point), 0.12f) << "bug " << i;
    }
}

TEST_F(BugSwarm, ABugThatDiesLowersTheCountAndBursts) {
    StartBugAttempt();
    StartPlay();
    // Deactivating the object is what counts as dying; the counter and the label must follow at
    // once, before any frame.
    BugAt(3).GetObject().SetActive(false);
    EXPECT_EQ(Bugs().BugCounter(), 3);
    EXPECT_EQ(CounterText(), "3");
    const auto bursting = [&] {
        int count = 0;
        for (const engine::ParticleEffect* effect : World().FindObjectsOfType<engine::ParticleEffect>()) {
            // Effects that still hang under a parent are left out, so only a burst standing free
            // in the scene is counted.
            if (effect->GetTransform().Parent() == nullptr && effect->IsPlaying()) ++count;
        }
        return count;
    };
    EXPECT_EQ(bursting(), 1);
    RunFor(2.1f);
    EXPECT_EQ(bursting(), 0) << "the burst is gone after 2 s";
    // The length of the list is checked after this call, whereas the counter was already right
    // when the bug died.
    Bugs().CheckBugsCount();
    EXPECT_EQ(Bugs().Bug().size(), 3u);
}

}  // namespace
}  // namespace bug_tests
