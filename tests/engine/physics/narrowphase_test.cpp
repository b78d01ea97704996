/*
 * Checks the exact test of one pair of shapes, at rest and in motion, and the placing of shapes in
 * the world. Small helpers build placed spheres and boxes, a table joins two of them with their
 * motions and an expected state, and one parameterized test runs each row in both argument orders.
 * Motion is the displacement that ended at the given position, so a shape's start is its center
 * minus its motion. A separate test covers how scale acts on sizes and offsets.
 */
#include "engine/physics/narrowphase.h"

#include <gtest/gtest.h>

#include <glm/gtc/constants.hpp>
#include <string>
#include <vector>

namespace engine {
namespace {

WorldShape SphereAt(glm::vec3 center, float radius) {
    WorldShape placed;
    PlaceShape(Sphere{{}, radius}, {.position = center}, placed);
    return placed;
}

WorldShape BoxAt(glm::vec3 center, glm::vec3 size, glm::quat rotation = {1.0f, 0.0f, 0.0f, 0.0f}) {
    WorldShape placed;
    PlaceShape(Box{{}, size}, {.position = center, .rotation = rotation}, placed);
    return placed;
}

glm::quat Turn(float degrees, glm::vec3 axis) {
    return glm::angleAxis(glm::radians(degrees), axis);
}

constexpr glm::vec3 kStill{0.0f};
constexpr glm::vec3 kY{0.0f, 1.0f, 0.0f};
constexpr glm::vec3 kZ{0.0f, 0.0f, 1.0f};

// The expected state tells three outcomes apart: Overlapping is contact at the end positions,
// Crossed is contact on the way with the shapes apart at the end, and Apart is neither. A sphere
// ending at z = 6 with motion 2 started at 4, so it crossed a thin box at 5.
struct PairCase {
    std::string name;
    WorldShape a;
    glm::vec3 motionA;
    WorldShape b;
    glm::vec3 motionB;
    PairState expected;

    friend void PrintTo(const PairCase& c, std::ostream* out) { *out << c.name; }
};

// Cases sit where an approximation would answer differently: bounds instead of oriented boxes,
// face axes only, a box grown by the radius instead of a rounded one, absolute instead of
// relative motion.
std::vector<PairCase> PairCases() {
    const float root2 = glm::root_two<float>();
    // Two unit-half cubes whose ridges (one along z, one along y) face each other along x: only
    // the cross of those edges separates them once their centers are more than 2 * root2 apart.
    const WorldShape ridgeAlongZ = BoxAt({0, 0, 0}, glm::vec3{2.0f}, Turn(45, kZ));
    // Each ridge reaches root2, about 1.414, from its center. At x = 3.0 a gap of about 0.17
    // remains; at 2.7 the ridges overlap by about 0.13.
    const auto ridgeAlongY = [&](float x) { return BoxAt({x, 0, 0}, glm::vec3{2.0f}, Turn(45, kY)); };
    // Two spheres of radius 0.1 pass this cube's edge at (1, 1). On the path x + y = 2.18 the
    // distance is 0.18 / root2, about 0.127, so it misses; on x + y = 2.1 it is about 0.071, a
    // hit. A cube merely grown by 0.1 has its corner at (1.1, 1.1), sum 2.2, and would wrongly
    // catch the first.
    const WorldShape cube = BoxAt({0, 0, 0}, glm::vec3{2.0f});
    // Exact contact counts as overlap: unit spheres 2 apart touch, 2.01 apart do not. In the
    // diagonal box cases y - x stays constant along the path, and two upright unit boxes can meet
    // only while it is at most 2: 5.2 - 3 = 2.2 misses, 4.8 - 3 = 1.8 crosses. Side by side, equal
    // motions cancel out, leaving a steady gap of 0.4.
    return {
        {"spheres touching", SphereAt({0, 0, 0}, 1), kStill, SphereAt({2, 0, 0}, 1), kStill,
         PairState::Overlapping},
        {"spheres apart", SphereAt({0, 0, 0}, 1), kStill, SphereAt({2.01f, 0, 0}, 1), kStill,
         PairState::Apart},
        {"sphere in rotated box's bounds but off its corner", SphereAt({1.2f, 1.2f, 0}, 0.2f), kStill,
         BoxAt({0, 0, 0}, glm::vec3{2.0f}, Turn(45, kZ)), kStill, PairState::Apart},
        {"sphere at rotated box's corner", SphereAt({root2 + 0.15f, 0, 0}, 0.2f), kStill,
         BoxAt({0, 0, 0}, glm::vec3{2.0f}, Turn(45, kZ)), kStill, PairState::Overlapping},
        {"box before sphere", BoxAt({0, 0, 0}, {1, 1, 1}), kStill, SphereAt({0.5f, 0.5f, 0.6f}, 0.15f),
         kStill, PairState::Overlapping},
        {"boxes parted by an edge cross axis only", ridgeAlongZ, kStill, ridgeAlongY(3.0f), kStill,
         PairState::Apart},
        {"boxes meeting edge to edge", ridgeAlongZ, kStill, ridgeAlongY(2.7f), kStill,
         PairState::Overlapping},
        {"fast sphere through thin box",
         SphereAt({0, 0, 6}, 0.1f),
         {0, 0, 2},
         BoxAt({0, 0, 5}, {4, 2, 0.1f}),
         kStill,
         PairState::Crossed},
        {"fast sphere passing just off a box edge",
         SphereAt({0, 2.18f, 0}, 0.1f),
         {-2.18f, 2.18f, 0},
         cube,
         kStill,
         PairState::Apart},
        {"fast sphere clipping a box edge",
         SphereAt({0, 2.1f, 0}, 0.1f),
         {-2.1f, 2.1f, 0},
         cube,
         kStill,
         PairState::Crossed},
        {"fast box over a resting sphere",
         BoxAt({0, 0, 3}, {1, 1, 0.2f}),
         {0, 0, 6},
         SphereAt({0, 0, 0}, 0.05f),
         kStill,
         PairState::Crossed},
        {"fast spheres passing through each other",
         SphereAt({0, 0, 3}, 0.1f),
         {0, 0, 6},
         SphereAt({0, 0, -3}, 0.1f),
         {0, 0, -6},
         PairState::Crossed},
        {"fast box through thin box",
         BoxAt({0, 0, 2}, glm::vec3{1.0f}),
         {0, 0, 4},
         BoxAt({0, 0, 0}, {4, 4, 0.1f}),
         kStill,
         PairState::Crossed},
        {"fast box passing a box diagonally, parted by a motion axis",
         BoxAt({3, 5.2f, 0}, glm::vec3{1.0f}),
         {6, 6, 0},
         BoxAt({0, 0, 0}, glm::vec3{1.0f}),
         kStill,
         PairState::Apart},
        {"fast box clipping a box diagonally",
         BoxAt({3, 4.8f, 0}, glm::vec3{1.0f}),
         {6, 6, 0},
         BoxAt({0, 0, 0}, glm::vec3{1.0f}),
         kStill,
         PairState::Crossed},
        {"moving side by side never meets",
         SphereAt({0, 0, 6}, 0.1f),
         {0, 0, 6},
         BoxAt({1, 0, 6}, {1, 1, 0.1f}),
         {0, 0, 6},
         PairState::Apart},
    };
}

class TestPairTable : public ::testing::TestWithParam<PairCase> {};

TEST_P(TestPairTable, GivesExpectedState) {
    const PairCase& c = GetParam();
    EXPECT_EQ(TestPair(c.a, c.motionA, c.b, c.motionB), c.expected);
    // Swapping shapes and motions together must not change the answer, which also runs each mixed
    // sphere and box row in both orders.
    EXPECT_EQ(TestPair(c.b, c.motionB, c.a, c.motionA), c.expected) << "with the sides swapped";
}

INSTANTIATE_TEST_SUITE_P(Narrowphase, TestPairTable, ::testing::ValuesIn(PairCases()), [](const auto& param) {
    // Test names may hold only letters, digits and underscores, so other characters are replaced;
    // the case names must remain distinct afterwards.
    std::string name = param.param.name;
    for (char& ch : name) {
        if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
    }
    return name;
});

TEST(PlaceShape, ScaleStretchesBoxesAndTakesTheLargestAxisForSpheres) {
    const Placement placement{.position = {1, 2, 3}, .scale = {2, -3, 0.5f}};
    WorldShape sphere;
    PlaceShape(Sphere{{1, 0, 0}, 0.5f}, placement, sphere);
    // The largest scale by absolute value is 3, from the negative y axis, so the radius is 0.5 * 3
    // = 1.5.
    EXPECT_FLOAT_EQ(sphere.radius, 1.5f);
    EXPECT_EQ(sphere.center, glm::vec3(3, 2, 3));
    WorldShape box;
    PlaceShape(Box{{0, 1, 0}, {1, 1, 2}}, placement, box);
    // Half extents drop the sign of the scale: y gives 1 * 3 / 2 = 1.5. The offset keeps it, so
    // the center's y below is 2 + 1 * -3 = -1.
    EXPECT_EQ(box.halfExtents, glm::vec3(1, 1.5f, 0.5f));
    EXPECT_EQ(box.center, glm::vec3(1, -1, 3));
}

}  // namespace
}  // namespace engine
