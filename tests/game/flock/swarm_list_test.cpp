/*
 * Checks the functions that collect, copy and remove members of a swarm list. All tests start from
 * the same four-entry list, in which two members are usable, and most first move those into the
 * collected list. Copying is observed through a callback that records names instead of creating
 * objects.
 */
#include "game/flock/swarm_list.h"

#include <fmt/format.h>
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/scene/component.h"
#include "tests/engine/scene/world_fixture.h"

namespace flock_tests {
namespace {

using testing::ElementsAre;

// Carries no data; the tests tell members apart by the names of their objects.
class Member final : public engine::Component {};

using Members = std::vector<engine::Ref<Member>>;

// Four members M0..M3, the second inactive and the third gone.
class SwarmList : public scene_tests::WorldTest {
protected:
    SwarmList() {
        for (int i = 0; i < 4; ++i) {
            list.push_back(&World().CreateObject(fmt::format("M{}", i)).AddComponent<Member>());
        }
        list[1]->GetObject().SetActive(false);
        // The list keeps four entries: the reference to M2 stays in place but now gives null.
        World().DestroyImmediate(list[2]->GetObject());
    }
    static std::vector<std::string> Names(const Members& members) {
        std::vector<std::string> names;
        for (const engine::Ref<Member>& member : members) {
            // The null check has to come first, since a destroyed member has no object to ask for
            // a name.
            names.push_back(member.Get() != nullptr ? std::string(member->GetObject().Name()) : "gone");
        }
        return names;
    }

    Members list;
    Members collected;
    std::vector<std::string> added;  // the member each copy was placed next to
};

TEST_F(SwarmList, CollectingTakesTheActiveInOrderAndDroppingKeepsThemInPlace) {
    // Works on a copy because CollectActive below needs the full list, which it then empties.
    Members kept = list;
    midges::DropInactive(kept);
    EXPECT_THAT(Names(kept), ElementsAre("M0", "M3"));

    midges::CollectActive(list, collected);
    EXPECT_THAT(Names(collected), ElementsAre("M0", "M3"));
    EXPECT_TRUE(list.empty());
}

TEST_F(SwarmList, CopiesGoNextToTheCollectedInTurnOrCountLessOneNextToEach) {
    midges::CollectActive(list, collected);
    const auto add = [this](Member& member) { added.emplace_back(member.GetObject().Name()); };
    // Three copies over two members wrap around: M0, M3, then M0 again.
    midges::AddNextTo(collected, 3, add);
    EXPECT_THAT(added, ElementsAre("M0", "M3", "M0"));
    added.clear();
    // A factor of 3 counts the member itself, so each gets 3 - 1 = 2 copies, all of one member
    // before the next.
    midges::MultiplyEach(collected, 3, add);
    EXPECT_THAT(added, ElementsAre("M0", "M0", "M3", "M3"));
}

struct RemoveCase {
    int count;
    std::vector<std::string> left;  // the collected list once the removed are gone
};

class RemovingFront : public SwarmList, public testing::WithParamInterface<RemoveCase> {};

TEST_P(RemovingFront, DestroysTheFirstAndEmptiesTheListOnlyWhenAllGo) {
    midges::CollectActive(list, collected);
    midges::RemoveFront(World(), collected, GetParam().count);
    // The names are read a frame after the removal, when the destroyed members no longer resolve.
    Frames(1);
    EXPECT_EQ(Names(collected), GetParam().left);
}

// A count of -1 removes nothing. Removing one of two leaves its dead entry in the list, while 2
// and 9 both cover the whole list and empty it.
INSTANTIATE_TEST_SUITE_P(SwarmList, RemovingFront,
                         testing::Values(RemoveCase{-1, {"M0", "M3"}}, RemoveCase{1, {"gone", "M3"}},
                                         RemoveCase{2, {}}, RemoveCase{9, {}}));

}  // namespace
}  // namespace flock_tests
