#include <gtest/gtest.h>

#include <set>
#include <utility>
#include <vector>

#include "engine/physics/broadphase.h"

namespace physics_tests {
namespace {

using namespace engine;

struct MovingCase {
    const char* name;
    std::vector<std::uint32_t> moved;  // slots
    std::size_t pairs;
};

std::vector<std::uint32_t> EveryTrigger() {
    std::vector<std::uint32_t> slots(300);
    for (std::uint32_t slot = 0; slot < slots.size(); ++slot) slots[slot] = slot;
    return slots;
}

class BroadphaseSweep : public testing::TestWithParam<MovingCase> {};

// Slots 0-299 are triggers and 300-599 solid, all overlapping: every pair may touch, and a
// sweep of every pair would visit 600 * 599 / 2 of them each step.
TEST_P(BroadphaseSweep, VisitsOnlyPairsWithAMovingColliderOnceEach) {
    constexpr std::uint32_t kHalf = 300;
    Broadphase broadphase;
    const std::uint32_t triggers = broadphase.GroupOf(true, {});
    const std::uint32_t solids = broadphase.GroupOf(false, {});
    std::vector<std::uint32_t> groups(2 * kHalf, triggers);
    std::fill(groups.begin() + kHalf, groups.end(), solids);
    broadphase.SetMembers(groups);
    std::vector<Aabb> bounds(2 * kHalf);
    for (std::uint32_t slot = 0; slot < bounds.size(); ++slot) {
        // Centers run from 0 to 0.599 along z while each box reaches 1 to either side, so even
        // slots 0 and 599 overlap.
        const float z = 0.001f * static_cast<float>(slot);
        bounds[slot] = {{-1.0f, -1.0f, z - 1.0f}, {1.0f, 1.0f, z + 1.0f}};
    }
    std::vector<std::uint8_t> moved(bounds.size(), 0);
    for (const std::uint32_t slot : GetParam().moved) moved[slot] = 1;
    broadphase.Update(bounds, moved);

    std::set<std::pair<std::uint32_t, std::uint32_t>> seen;
    std::size_t visits = 0;
    broadphase.ForEachCandidate([&](std::uint32_t a, std::uint32_t b) {
        ++visits;
        EXPECT_TRUE(moved[a] || moved[b]) << a << " and " << b << " both stood still";
        // Solids never meet solids.
        EXPECT_FALSE(a >= kHalf && b >= kHalf);
        // The callback may name a pair in either order; sorting the slots makes (a, b) and (b, a)
        // one entry, so a repeat shows as more visits than entries.
        seen.emplace(std::min(a, b), std::max(a, b));
    });
    EXPECT_EQ(visits, seen.size()) << "a pair was visited twice";
    EXPECT_EQ(visits, GetParam().pairs);
}

INSTANTIATE_TEST_SUITE_P(
    Broadphase, BroadphaseSweep,
    testing::Values(MovingCase{"NoneMoved", {}, 0},
                    MovingCase{"ATriggerMoved", {10}, 599},
                    MovingCase{"ASolidMoved", {310}, 300},
                    MovingCase{"OneOfEachMoved", {10, 310}, 599 + 300 - 1},
                    MovingCase{"TwoTriggersMoved", {10, 20}, 599 + 599 - 1},
                    // A group that moved as one is swept whole, against a group that stood still.
                    MovingCase{"EveryTriggerMoved", EveryTrigger(), 300 * 299 / 2 + 300 * 300}),
    [](const testing::TestParamInfo<MovingCase>& info) { return std::string(info.param.name); });

// A few triggers against a crowd of solids many times their number, strung out along z in
// bounds that reach over several of the small group's cells: the crowd is looked up, unsorted,
// in the triggers' grid, and must find exactly the overlapping pairs with a mover, once each.
TEST(BroadphaseLookUp, FindsEveryOverlappingPairWithAMoverOnce) {
    constexpr std::uint32_t kTriggers = 20;
    constexpr std::uint32_t kSolids = 400;
    for (const bool triggersMove : {false, true}) {
        SCOPED_TRACE(triggersMove);
        Broadphase broadphase;
        const std::uint32_t triggers = broadphase.GroupOf(true, {});
        const std::uint32_t solids = broadphase.GroupOf(false, {});
        std::vector<std::uint32_t> groups(kTriggers + kSolids, solids);
        std::fill(groups.begin(), groups.begin() + kTriggers, triggers);
        broadphase.SetMembers(groups);
        std::vector<Aabb> bounds(groups.size());
        std::vector<std::uint8_t> moved(groups.size(), 0);
        for (std::uint32_t slot = 0; slot < bounds.size(); ++slot) {
            // Solids in reverse order along z, every third one still; a few long triggers.
            const bool trigger = slot < kTriggers;
            const float z = trigger ? 1.5f * static_cast<float>(slot) : 0.07f * static_cast<float>(kSolids - slot);
            const float reach = trigger ? (slot % 5 == 0 ? 6.0f : 0.2f) : 0.3f;
            const float x = static_cast<float>(slot % 7) * 0.5f;
            bounds[slot] = {{x - 1.0f, -1.0f, z - reach}, {x + 1.0f, 1.0f, z + reach}};
            moved[slot] = trigger ? triggersMove && slot % 4 == 0 : slot % 3 != 0;
        }
        broadphase.Update(bounds, moved);

        std::set<std::pair<std::uint32_t, std::uint32_t>> expected;
        for (std::uint32_t a = 0; a < bounds.size(); ++a) {
            for (std::uint32_t b = a + 1; b < bounds.size(); ++b) {
                const bool overlap = bounds[a].min.x <= bounds[b].max.x && bounds[b].min.x <= bounds[a].max.x &&
                                     bounds[a].min.z <= bounds[b].max.z && bounds[b].min.z <= bounds[a].max.z;
                if (a < kTriggers && overlap && (moved[a] || moved[b])) expected.emplace(a, b);
            }
        }
        std::set<std::pair<std::uint32_t, std::uint32_t>> seen;
        std::size_t visits = 0;
        broadphase.ForEachCandidate([&](std::uint32_t a, std::uint32_t b) {
            ++visits;
            seen.emplace(std::min(a, b), std::max(a, b));
        });
        EXPECT_EQ(visits, seen.size()) << "a pair was visited twice";
        EXPECT_EQ(seen, expected);
    }
}

}  // namespace
}  // namespace physics_tests
