/*
 * Tests transform hierarchies and the rotation and smoothing functions used with them. The
 * hierarchy tests move, rotate, scale and reparent a few objects and compare world and local
 * values, paying attention to cached world values that must be recomputed after a parent moves.
 * The function tests compare LookRotation and Slerp with results built from glm, and check that
 * SmoothDamp keeps its state in the caller's velocity. Most comparisons allow a small tolerance,
 * since the values pass through several float operations.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "engine/scene/world.h"
#include "world_fixture.h"

namespace scene_tests {
namespace {

using Transforms = WorldTest;

// Compares by component, so a failure names the axis that is off.
void ExpectNear(engine::Vector3 actual, engine::Vector3 expected) {
    EXPECT_NEAR(actual.x, expected.x, 1e-4f);
    EXPECT_NEAR(actual.y, expected.y, 1e-4f);
    EXPECT_NEAR(actual.z, expected.z, 1e-4f);
}

TEST_F(Transforms, WorldValuesFollowTheParentChain) {
    auto& parent = World().CreateObject("parent").GetTransform();
    auto& child = World().CreateObject("child").GetTransform();
    child.SetParent(&parent, false);
    child.SetLocalPosition({0, 0, 1});
    parent.SetPosition({10, 0, 0});
    parent.SetRotation(engine::EulerRotation({0, 90, 0}));
    parent.SetLocalScale({2, 2, 2});
    // The child's local (0, 0, 1) is scaled to (0, 0, 2), turned by the 90 degree yaw to (2, 0, 0)
    // and moved by 10 to (12, 0, 0).
    ExpectNear(child.Position(), {12, 0, 0});
    ExpectNear(child.Forward(), {1, 0, 0});
    ExpectNear(child.LossyScale(), {2, 2, 2});

    parent.SetPosition({0, 0, 0});  // the cached world value of the child is recomputed
    ExpectNear(child.Position(), {2, 0, 0});
    // Setting a world position works back through the parent: undoing the yaw turns (0, 0, 4) into
    // (-4, 0, 0), and dividing by the scale of 2 gives (-2, 0, 0).
    child.SetPosition({0, 0, 4});
    ExpectNear(child.LocalPosition(), {-2, 0, 0});
    ExpectNear(child.InverseTransformPoint(child.TransformPoint({1, 2, 3})), {1, 2, 3});
}

TEST_F(Transforms, ReparentingKeepsTheWorldPlacementUnlessAskedNotTo) {
    auto& a = World().CreateObject("a").GetTransform();
    auto& b = World().CreateObject("b").GetTransform();
    auto& item = World().CreateObject("item").GetTransform();
    a.SetPosition({5, 0, 0});
    b.SetPosition({0, 3, 0});
    b.SetRotation(engine::EulerRotation({0, 0, 90}));
    item.SetPosition({1, 1, 1});

    item.SetParent(&a);
    ExpectNear(item.Position(), {1, 1, 1});
    ExpectNear(item.LocalPosition(), {-4, 1, 1});
    // Moves straight from one parent to another that is also rotated, so the local rotation has to
    // change along with the position to keep the placement.
    item.SetParent(&b);
    ExpectNear(item.Position(), {1, 1, 1});
    item.SetParent(nullptr);
    ExpectNear(item.Position(), {1, 1, 1});

    // Passing false keeps the local values instead. The item was at the top level at (1, 1, 1), so
    // under a at (5, 0, 0) it jumps to (6, 1, 1).
    item.SetParent(&a, false);
    ExpectNear(item.Position(), {6, 1, 1});
    EXPECT_EQ(a.ChildCount(), 1);
    EXPECT_EQ(&a.GetChild(0), &item);
    // The item is already a child of a, so this would close a loop in the parent chain and must be
    // refused.
    EXPECT_THROW(a.SetParent(&item), std::invalid_argument);
}

TEST_F(Transforms, ReparentingTakesTheActiveStateAndSceneOfTheNewParent) {
    auto& parent = World().CreateObject("parent");
    auto& item = World().CreateObject("item");
    parent.SetActive(false);
    // Moves the parent to the persistent scene, so the item has both a scene and an inactive state
    // to take over.
    World().DontDestroyOnLoad(parent);
    item.GetTransform().SetParent(&parent.GetTransform());
    EXPECT_FALSE(item.ActiveInHierarchy());
    EXPECT_EQ(item.Scene(), engine::SceneObject::kPersistentScene);
    item.GetTransform().SetParent(nullptr);
    EXPECT_TRUE(item.ActiveInHierarchy());
}

TEST_F(Transforms, LookRotationAndSmoothDamp) {
    ExpectNear(engine::LookRotation({1, 0, 0}) * engine::vectors::Forward, {1, 0, 0});
    // A zero vector has no direction, and the result must still be usable: it looks along +Z.
    ExpectNear(engine::LookRotation({0, 0, 0}) * engine::vectors::Forward, {0, 0, 1});
    // Every branch of the basis-to-rotation step: forward along each axis and between them,
    // with no roll (the right axis stays level).
    for (const engine::Vector3 f : {engine::Vector3(0, 0, -1), engine::Vector3(-1, 0, 0), engine::Vector3(0, 1, 0),
                                    engine::Vector3(0, -1, 0.01f), engine::Vector3(0.3f, -0.2f, -0.9f),
                                    engine::Vector3(-0.7f, 0.1f, 0.2f)}) {
        const engine::Quaternion q = engine::LookRotation(f);
        ExpectNear(q * engine::vectors::Forward, glm::normalize(f));
        EXPECT_NEAR(glm::length(q), 1.0f, 1e-5f);
        // Close to straight up or down, the level right axis is poorly defined, so the roll is
        // checked just for flatter directions. Here (0, 1, 0) and (0, -1, 0.01) are left out.
        if (std::abs(f.y) < 0.99f * glm::length(f)) {
            EXPECT_NEAR((q * engine::vectors::Right).y, 0.0f, 1e-5f);
        }
    }
    // Against the rotation of the basis built with glm, over directions all round (behind, near
    // vertical) and with another up, up to the sign of the quaternion.
    for (float yaw = -180.0f; yaw <= 180.0f; yaw += 7.5f) {
        // The pitches stop just short of 90 degrees, where forward would be parallel to the usual
        // up and their cross product would vanish.
        for (const float pitch : {-89.99f, -60.0f, -5.0f, 0.0f, 0.001f, 30.0f, 89.9f}) {
            const float y = glm::radians(yaw);
            const float p = glm::radians(pitch);
            // Yaw 0 and pitch 0 give +Z, and yaw 90 gives +X. The factor 3 makes the input longer
            // than a unit vector, so LookRotation has to cope with the length itself.
            const engine::Vector3 f = 3.0f * engine::Vector3(std::cos(p) * std::sin(y), std::sin(p),
                                                             std::cos(p) * std::cos(y));
            for (const engine::Vector3 up : {engine::vectors::Up, engine::Vector3(0.2f, 1.0f, -0.3f)}) {
                SCOPED_TRACE(::testing::Message() << "yaw " << yaw << " pitch " << pitch << " up.x " << up.x);
                const engine::Quaternion q = engine::LookRotation(f, up);
                const engine::Vector3 forward = glm::normalize(f);
                const engine::Vector3 right = glm::normalize(glm::cross(up, forward));
                // The columns are right, up and forward. Up is rebuilt as forward cross right,
                // because the given up need not be perpendicular to forward.
                const engine::Quaternion expected =
                    glm::quat_cast(glm::mat3(right, glm::cross(forward, right), forward));
                // A quaternion and its negation are the same rotation, so a dot product of -1 is
                // as good as 1.
                EXPECT_NEAR(std::abs(glm::dot(q, expected)), 1.0f, 1e-5f);
            }
        }
    }
    engine::Vector3 velocity{0.0f};
    engine::Vector3 p{0.0f};
    // 600 steps of 1/60 s are 10 s, more than 33 smoothing times, so the value must have settled.
    // The velocity is carried from one call to the next through the reference.
    for (int i = 0; i < 600; ++i) p = engine::SmoothDamp(p, {0, 0, 10}, velocity, 0.3f, 1.0f / 60.0f);
    ExpectNear(p, {0, 0, 10});
    engine::Vector3 q{0.0f};
    // Start again from rest, or the speed left over from the first run would enter this one.
    velocity = {};
    // A single step as long as the smoothing time must land between half way and the target,
    // without overshooting.
    q = engine::SmoothDamp(q, {0, 0, 10}, velocity, 0.3f, 0.3f);
    EXPECT_GT(q.z, 5.0f) << "about the smoothing time closes most of the gap";
    EXPECT_LT(q.z, 10.0f);
}

TEST_F(Transforms, ChildrenFollowEveryMoveWhetherOrNotTheyWereReadBetween) {
    auto& parent = World().CreateObject("parent").GetTransform();
    auto& child = World().CreateObject("child").GetTransform();
    auto& grandchild = World().CreateObject("grandchild").GetTransform();
    child.SetParent(&parent);
    grandchild.SetParent(&child);
    grandchild.SetLocalPosition({0, 0, 1});
    parent.SetPosition({1, 0, 0});
    parent.SetPosition({2, 0, 0});  // nothing read the children in between
    // Reading the grandchild must bring the whole chain up to date: the parent's last x of 2 plus
    // the local z of 1.
    ExpectNear(grandchild.Position(), {2, 0, 1});
    parent.SetPosition({3, 0, 0});
    ExpectNear(grandchild.Position(), {3, 0, 1});
    // Two changes are now pending on different levels, and neither may hide the other: (4, 0, 0) +
    // (0, 1, 0) + (0, 0, 1) = (4, 1, 1).
    child.SetLocalPosition({0, 1, 0});  // a child moved on its own while the parent's move is unread
    parent.SetPositionAndRotation({4, 0, 0}, engine::IdentityRotation());
    ExpectNear(grandchild.Position(), {4, 1, 1});
    // A newcomer joins children that were all left unread.
    auto& late = World().CreateObject("late").GetTransform();
    // With false the newcomer keeps its local zero and must sit exactly on the parent. The next
    // move then has to reach it as well as the older children.
    late.SetParent(&parent, false);
    ExpectNear(late.Position(), {4, 0, 0});
    parent.SetPosition({5, 0, 0});
    ExpectNear(late.Position(), {5, 0, 0});
    ExpectNear(grandchild.Position(), {5, 1, 1});
}

TEST_F(Transforms, SlerpFollowsTheShorterArcAndStaysUnit) {
    const engine::Quaternion start = engine::EulerRotation({10, 20, 30});
    struct Case {
        const char* name;
        engine::Quaternion to;
        float t;
    };
    // The cases aim at the edges of the formula: a tiny angle, where dividing by its sine loses
    // precision, an angle near 180 degrees, an end with the opposite sign, and t outside 0 to 1.
    const Case cases[] = {
        {"a hundredth of a degree away", start * engine::EulerRotation({0, 0.01f, 0}), 0.13f},
        {"a few degrees away", start * engine::EulerRotation({3, 0, 2}), 0.5f},
        {"nearly opposite", start * engine::EulerRotation({0, 170, 0}), 0.25f},
        {"the same rotation negated", -(start * engine::EulerRotation({0, 40, 0})), 0.75f},
        {"past the end", start * engine::EulerRotation({0, 60, 0}), 1.7f},
        {"before the start", start * engine::EulerRotation({0, 60, 0}), -0.3f},
    };
    for (const Case& c : cases) {
        const engine::Quaternion q = engine::Slerp(start, c.to, c.t);
        // The expected value clamps t first, so 1.7 must give the end rotation and -0.3 the start.
        const engine::Quaternion expected = glm::slerp(start, c.to, std::clamp(c.t, 0.0f, 1.0f));
        EXPECT_NEAR(glm::length(q), 1.0f, 1e-6f) << c.name;
        EXPECT_NEAR(std::abs(glm::dot(q, expected)), 1.0f, 1e-6f) << c.name;
    }
    // Rotations that are not unit still come out unit.
    const engine::Quaternion q = engine::Slerp(start * 2.0f, start * 2.0f, 0.5f);
    // Both inputs have length 2, so plain blending would return length 2 as well.
    EXPECT_NEAR(glm::length(q), 1.0f, 1e-6f);
    EXPECT_NEAR(glm::dot(q, start), 1.0f, 1e-6f);
}

TEST_F(Transforms, SpringsWithOtherSmoothingTimesDoNotDisturbEachOther) {
    // Runs one spring by itself for 30 steps as the reference for the interleaved run.
    const auto alone = [](float smoothTime) {
        engine::Vector3 velocity{0.0f};
        engine::Vector3 p{0.0f};
        for (int i = 0; i < 30; ++i) p = engine::SmoothDamp(p, {0, 0, 10}, velocity, smoothTime, 1.0f / 60.0f);
        return p;
    };
    engine::Vector3 fast{0.0f};
    engine::Vector3 slow{0.0f};
    engine::Vector3 fastVelocity{0.0f};
    engine::Vector3 slowVelocity{0.0f};
    // The calls alternate between two smoothing times, so anything remembered from the previous
    // call's smoothing time is put to the test at every step.
    for (int i = 0; i < 30; ++i) {
        fast = engine::SmoothDamp(fast, {0, 0, 10}, fastVelocity, 0.1f, 1.0f / 60.0f);
        slow = engine::SmoothDamp(slow, {0, 0, 10}, slowVelocity, 0.5f, 1.0f / 60.0f);
    }
    // Compared exactly, without tolerance: the same inputs in the same order must give the same
    // floats, whatever was computed in between.
    EXPECT_EQ(fast, alone(0.1f));
    EXPECT_EQ(slow, alone(0.5f));
}

}  // namespace
}  // namespace scene_tests
