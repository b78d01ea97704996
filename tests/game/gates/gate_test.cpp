/*
 * Checks what a gate shows, what it does to the swarm's count and when the swarm ignores it. Each
 * test starts an attempt, places gates from the shipped template and runs one frame, in which a
 * gate settles its operation and amount and draws them. The amounts differ from gate to gate, so
 * the tests read them back from the gate and work out the expected count from them. A midge is
 * then put on the gate directly instead of flying there, with the game still waiting for its first
 * tap.
 */
#include <gtest/gtest.h>

#include <set>

#include "engine/render/renderers.h"
#include "engine/ui/label.h"
#include "game/gates/multy.h"
#include "game/support/game_scene_test.h"

namespace game_tests {
namespace {

using midges::MultyType;

// The expected tints are compared by equality with the material's colour, so a change to a gate's
// tint has to be repeated here.
constexpr engine::Color kBlue{0.19f, 0.9f, 1.0f, 0.73f};
constexpr engine::Color kRed{1.0f, 0.29f, 0.189f, 0.73f};
constexpr engine::Color kYellow{0.95f, 1.0f, 0.189f, 0.73f};

class Gates : public GameSceneTest {
protected:
    midges::Multy& PlaceGate(bool isGrow, engine::Vector3 position) {
        // The flag is set after the object is created but before its first frame. The operation is
        // chosen on that frame, so callers must run one before they read the type, amount, label
        // or colour.
        auto& gate = *Place("templates/gate", position).GetComponent<midges::Multy>();
        gate.isGrow = isGrow;
        return gate;
    }
    static std::string LabelOf(const midges::Multy& gate) {
        return gate.GetObject().GetComponentInChildren<engine::TextMesh3D>()->Text();
    }
    static engine::Color ColourOf(const midges::Multy& gate) {
        return gate.GetObject().GetComponentInChildren<engine::SpriteRenderer>()->GetMaterial().GetColor();
    }
    void Teleport(midges::Midges& midge, engine::Vector3 position) {
        midge.GetTransform().SetPosition(position);
        // The move itself applies nothing. The frames let the gate meet the midge, so a caller can
        // check the result at once.
        Frames(2);
    }
};

TEST_F(Gates, DrawTheirOperationAndAmountOnTheFirstFrameAndShowThem) {
    StartAttempt();
    std::vector<midges::Multy*> growing, shrinking;
    // Sixty gates of each kind give the varying amounts room to reach both ends of their range.
    // They stand at z 50 to 109 and 150 to 209, far from the swarm near 0.
    for (int i = 0; i < 60; ++i) {
        growing.push_back(&PlaceGate(true, {0.0f, 0.0f, 50.0f + static_cast<float>(i)}));
        shrinking.push_back(&PlaceGate(false, {0.0f, 0.0f, 150.0f + static_cast<float>(i)}));
    }
    Frames(1);
    std::set<int> minusAmounts, plusAmounts, factors;
    for (const midges::Multy* gate : shrinking) {
        EXPECT_EQ(gate->MultyType(), MultyType::Minus);
        EXPECT_EQ(LabelOf(*gate), "-" + std::to_string(gate->MultyCount()) + "K");
        EXPECT_EQ(ColourOf(*gate), kRed);
        minusAmounts.insert(gate->MultyCount());
    }
    for (const midges::Multy* gate : growing) {
        EXPECT_EQ(ColourOf(*gate), kBlue);
        if (gate->MultyType() == MultyType::Plus) {
            EXPECT_EQ(LabelOf(*gate), "+" + std::to_string(gate->MultyCount()) + "K");
            plusAmounts.insert(gate->MultyCount());
        } else {
            ASSERT_EQ(gate->MultyType(), MultyType::Multiple);
            EXPECT_EQ(LabelOf(*gate), "x" + std::to_string(gate->MultyCount())) << "no K on a factor";
            factors.insert(gate->MultyCount());
        }
    }
    // The sets are sorted, so begin and rbegin are the smallest and largest amounts seen. Minus
    // must reach exactly 5 and 14. The growing gates are split between plus and factor, which
    // leaves fewer plus samples, so those are only held within the range.
    EXPECT_EQ(*minusAmounts.begin(), 5);
    EXPECT_EQ(*minusAmounts.rbegin(), 14);
    EXPECT_GE(*plusAmounts.begin(), 5);
    EXPECT_LE(*plusAmounts.rbegin(), 14);
    EXPECT_EQ(factors, (std::set<int>{2, 3}));
}

TEST_F(Gates, TheLeaderAppliesAGateWhichTurnsYellowAndIsTraced) {
    StartAttempt();
    midges::Multy& gate = PlaceGate(true, {0.0f, 0.0f, 3.0f});
    Frames(1);
    // The default swarm has 5 midges: a plus gate of 7 gives 12, a factor of 3 gives 15.
    const int expected = gate.MultyType() == MultyType::Plus ? 5 + gate.MultyCount() : 5 * gate.MultyCount();
    // Midge 0 is the leader, as the test scene sets _isLeader for index 0 alone.
    Teleport(MidgeAt(0), {0.0f, 0.0f, 3.0f});
    EXPECT_EQ(Swarm().MidgeCounter(), expected);
    EXPECT_EQ(ColourOf(gate), kYellow);
    const auto applied = TraceEvents("gate_applied");
    ASSERT_EQ(applied.size(), 1u);
    EXPECT_EQ(applied[0]["operation"], std::string(engine::EnumName(gate.MultyType())));
    EXPECT_EQ(applied[0]["amount"], gate.MultyCount());
    EXPECT_EQ(applied[0]["before"], 5);
    EXPECT_EQ(applied[0]["after"], expected);
}

TEST_F(Gates, AFollowerPassesWithoutEffect) {
    StartAttempt();
    midges::Multy& gate = PlaceGate(false, {0.0f, 0.0f, 3.0f});
    Frames(1);
    Teleport(MidgeAt(2), {0.0f, 0.0f, 3.0f});
    EXPECT_EQ(Swarm().MidgeCounter(), 5);
    EXPECT_EQ(ColourOf(gate), kRed);
    EXPECT_FALSE(Swarm().IsInMulty());
}

TEST_F(Gates, ASecondGateWithinTwoSecondsIsIgnoredAndAUsedGateStaysArmed) {
    SceneOptions options;
    // Two losses of at most 14 each leave at least 12 of the 40 midges, so the count cannot run
    // out during the test.
    options.midges = 40;
    StartAttempt(options);
    midges::Multy& first = PlaceGate(false, {0.0f, 0.0f, 3.0f});
    midges::Multy& second = PlaceGate(false, {0.0f, 0.0f, 6.0f});
    Frames(1);
    Teleport(MidgeAt(0), {0.0f, 0.0f, 3.0f});
    const int afterFirst = 40 - first.MultyCount();
    ASSERT_EQ(Swarm().MidgeCounter(), afterFirst);

    // About one second after the first gate, still inside the two seconds in which the swarm takes
    // no other.
    RunFor(1.0f);
    Teleport(MidgeAt(0), {0.0f, 0.0f, 6.0f});
    EXPECT_EQ(Swarm().MidgeCounter(), afterFirst) << "the swarm is busy with the first gate";
    EXPECT_EQ(ColourOf(second), kRed);

    // Two runs of 60 frames and the 2 frames of the second teleport make 122 frames, about 2.03 s
    // since the first gate.
    RunFor(1.0f);
    ASSERT_FALSE(Swarm().IsInMulty());
    const int amount = first.MultyCount();
    // The leader left this gate for z 6, so coming back is a new entry. With an amount of 8 the
    // count goes 40, 32, 24.
    Teleport(MidgeAt(0), {0.0f, 0.0f, 3.0f});
    EXPECT_EQ(Swarm().MidgeCounter(), afterFirst - amount) << "the same operation and amount again";
    EXPECT_EQ(first.MultyCount(), amount);
    EXPECT_EQ(ColourOf(first), kYellow);
}

}  // namespace
}  // namespace game_tests
