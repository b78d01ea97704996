/*
 * Applies gate operations to a swarm in a test scene and checks the count, the list order, the
 * counter label and the lost state. The tests shown start an attempt, act on the swarm or its
 * midges, and step frames where an effect needs time. Results are read from the swarm and the game
 * directly, or from trace events, which keep earlier values such as past label texts. The table of
 * cases drives one shared test body; the label and timing checks are separate tests.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "game/support/game_scene_test.h"

namespace game_tests {
namespace {

using midges::MultyType;

// One row of the table. In each row countAfter equals adders.size() + swarm - firstSurvivor, for
// example 7 + 3 - 0 = 10 for Plus7On3; a new row has to keep that sum, because the test checks the
// counter and the list size separately.
struct OperationCase {
    const char* name;
    MultyType op;
    int amount;
    int swarm;
    int countAfter;
    // For each midge added, in list order, the original midge it was placed next to.
    std::vector<int> adders;
    // The first original midge still in the swarm (Minus removes from the front).
    int firstSurvivor;
    bool lost;
};

class GateOperation : public GameSceneTest, public testing::WithParamInterface<OperationCase> {
protected:
    // The original midges stand 0.05 apart along z; a new one lands within 0.0075 of its adder.
    int NearestOriginal(const midges::Midges& midge,
                        const std::vector<engine::Ref<midges::Midges>>& originals) {
        // Dereferences every original, so it has to run before the frames in which removed midges
        // are destroyed.
        const engine::Vector3 p = midge.GetTransform().Position();
        int best = -1;
        float bestDistance = 1e9f;
        for (std::size_t i = 0; i < originals.size(); ++i) {
            const float d = glm::distance(p, originals[i]->GetTransform().Position());
            if (d < bestDistance) {
                bestDistance = d;
                best = static_cast<int>(i);
            }
        }
        // The limit lies between the two distances: a midge within 0.0075 of its adder is at least
        // 0.0425 from the next original, so the nearest one is unambiguous. With no originals,
        // best stays -1 and this check fails.
        EXPECT_LT(bestDistance, 0.01f);
        return best;
    }
};

TEST_P(GateOperation, ChangesTheSwarmAndItsOrder) {
    const OperationCase c = GetParam();
    SceneOptions options;
    options.midges = c.swarm;
    StartAttempt(options);
    // A copy taken before the operation, so the old order and the removed midges can still be
    // compared afterwards.
    const std::vector<engine::Ref<midges::Midges>> originals = Swarm().Midges();
    ASSERT_EQ(Swarm().MidgeCounter(), c.swarm);

    Swarm().Multy(c.op, c.amount);
    EXPECT_EQ(Swarm().MidgeCounter(), c.countAfter);
    EXPECT_TRUE(Swarm().IsInMulty());
    const auto& list = Swarm().Midges();
    const std::size_t added = c.adders.size();
    // Minus14On12 has firstSurvivor 12, not 14, so this gives 0 rather than a negative number
    // turned into a huge size.
    const std::size_t survivors = static_cast<std::size_t>(c.swarm - c.firstSurvivor);
    // Fatal on a mismatch, since the loops below index the list by these two sizes.
    ASSERT_EQ(list.size(), added + survivors);
    // Added midges are expected at the front, ahead of every survivor, so after a Plus the leader
    // is a new midge.
    for (std::size_t i = 0; i < added; ++i) {
        EXPECT_TRUE(std::find(originals.begin(), originals.end(), list[i]) == originals.end()) << i;
        EXPECT_EQ(NearestOriginal(*list[i], originals), c.adders[i]) << "added midge " << i;
    }
    // Survivors keep their relative order: after Minus5On12, list[0] is originals[5] and list[6]
    // is originals[11].
    for (std::size_t i = 0; i < survivors; ++i) {
        EXPECT_TRUE(list[added + i] == originals[static_cast<std::size_t>(c.firstSurvivor) + i]) << i;
    }
    // Indexes and leadership follow the new list positions, whoever held them before the
    // operation.
    for (std::size_t i = 0; i < list.size(); ++i) {
        EXPECT_EQ(list[i]->MidgesIndex(), static_cast<int>(i));
        EXPECT_EQ(list[i]->IsLeader(), i == 0);
    }
    // Removed midges are inactive as soon as Multy returns, but their references can still be used
    // here; destruction is checked only after the frames below.
    for (int i = 0; i < c.firstSurvivor; ++i) {
        EXPECT_FALSE(originals[static_cast<std::size_t>(i)]->GetObject().ActiveSelf()) << "removed " << i;
    }
    EXPECT_EQ(Game().GameState() == midges::GameState::GameOver, c.lost);

    Frames(2);
    for (int i = 0; i < c.firstSurvivor; ++i)
        EXPECT_FALSE(originals[static_cast<std::size_t>(i)]) << "destroyed";
}

// Multiplying by 3 adds two midges per original, grouped by original: 0, 0, 1, 1 and so on, 20
// entries for n = 10. Plus instead goes round the swarm, as in 0, 1, 2, 0, 1, 2, 0.
std::vector<int> EachTwice(int n) {
    std::vector<int> adders;
    for (int i = 0; i < n; ++i) adders.insert(adders.end(), {i, i});
    return adders;
}

// The name of each row becomes part of the test's name, so it must be unique and made of
// characters GoogleTest accepts there.
INSTANTIATE_TEST_SUITE_P(
    Swarm, GateOperation,
    testing::Values(OperationCase{"Plus7On10", MultyType::Plus, 7, 10, 17, {0, 1, 2, 3, 4, 5, 6}, 0, false},
                    OperationCase{"Plus7On3", MultyType::Plus, 7, 3, 10, {0, 1, 2, 0, 1, 2, 0}, 0, false},
                    OperationCase{"Multiple3On10", MultyType::Multiple, 3, 10, 30, EachTwice(10), 0, false},
                    OperationCase{"Multiple1On4", MultyType::Multiple, 1, 4, 4, {}, 0, false},
                    OperationCase{"Minus5On12", MultyType::Minus, 5, 12, 7, {}, 5, false},
                    OperationCase{"Minus14On12", MultyType::Minus, 14, 12, 0, {}, 12, true},
                    OperationCase{"DivideChangesNothing", MultyType::Divide, 3, 6, 6, {}, 0, false}),
    [](const testing::TestParamInfo<OperationCase>& info) { return std::string(info.param.name); });

class SwarmCount : public GameSceneTest {
protected:
    // Gathers the whole history of the counter from the trace, so back() is the text shown last
    // and the size tells whether anything was written since an earlier call.
    std::vector<std::string> CounterTexts() {
        std::vector<std::string> texts;
        for (const auto& event : TraceEvents("label")) {
            if (event["object"] == "Counter") texts.push_back(event["text"]);
        }
        return texts;
    }
};

// A scene's objects go in no set order. The controllers outliving their midges is the order
// that counted the swarm down to nothing as it went.
TEST_F(SwarmCount, TheLabelStaysWhileTheSceneGoes) {
    StartAttempt();
    StartPlay();
    // The game, the swarm and the counter are kept out of the scene's destruction, so a midge
    // going away still has a live controller and label to report to.
    World().DontDestroyOnLoad(Game().GetObject());
    World().DontDestroyOnLoad(Swarm().GetObject());
    World().DontDestroyOnLoad(*World().Find("Counter"));
    const std::size_t shown = CounterTexts().size();
    World().DestroyScene(World().ActiveScene());
    EXPECT_TRUE(World().FindObjectsOfType<midges::Midges>().empty()) << "the midges went with the scene";
    EXPECT_EQ(CounterTexts().size(), shown);
}

// The two runs add up to 0.42 seconds, just past the end of the count, while the first stops about
// halfway, where neither the old nor the new number may show.
TEST_F(SwarmCount, TheLabelCountsUpToTheNewCountInAboutFourTenthsOfASecond) {
    SceneOptions options;
    options.midges = 10;
    StartAttempt(options);
    EXPECT_EQ(CounterTexts().back(), "10K");
    Swarm().Multy(MultyType::Plus, 7);
    RunFor(0.2f);
    const std::string midway = CounterTexts().back();
    EXPECT_NE(midway, "10K");
    EXPECT_NE(midway, "17K");
    RunFor(0.22f);
    EXPECT_EQ(CounterTexts().back(), "17K");
    std::vector<int> shown;
    // std::stoi stops at the first character that is not a digit, so "10K" gives 10.
    for (const std::string& text : CounterTexts()) shown.push_back(std::stoi(text));
    EXPECT_TRUE(std::is_sorted(shown.begin(), shown.end())) << "counts up without going back";
}

// The default attempt has five midges; switching off indexes 4, 3 and 2 leaves two, with one label
// text per step.
TEST_F(SwarmCount, EachDeactivatedMidgeLowersTheCountAndShowsIt) {
    StartAttempt();
    for (int i = 4; i >= 2; --i) MidgeAt(static_cast<std::size_t>(i)).GetObject().SetActive(false);
    EXPECT_EQ(Swarm().MidgeCounter(), 2);
    const auto texts = CounterTexts();
    // Guards the iterator arithmetic below, which needs at least three texts.
    ASSERT_GE(texts.size(), 4u);
    EXPECT_EQ(std::vector<std::string>(texts.end() - 3, texts.end()),
              (std::vector<std::string>{"4K", "3K", "2K"}));
}

class NoActiveMidge : public SwarmCount, public testing::WithParamInterface<MultyType> {};

// All five midges are switched off during play before the operation, so Plus has no midge to place
// new ones next to and Minus has none to remove. Both are expected to log the refusal and leave
// the count at 0.
TEST_P(NoActiveMidge, ChangesNothingAndTheEmptySwarmLoses) {
    StartAttempt();
    StartPlay();
    for (std::size_t i = 0; i < 5; ++i) MidgeAt(i).GetObject().SetActive(false);
    ASSERT_EQ(Swarm().MidgeCounter(), 0);
    Swarm().Multy(GetParam(), 7);
    EXPECT_EQ(Swarm().MidgeCounter(), 0);
    EXPECT_TRUE(Swarm().Midges().empty());
    EXPECT_TRUE(log.Contains(fmt::format("{} 7 with no active midge", engine::EnumName(GetParam()))));
    EXPECT_EQ(Game().GameState(), midges::GameState::GameOver);
    EXPECT_FALSE(Game().IsWin());
}

INSTANTIATE_TEST_SUITE_P(SwarmCount, NoActiveMidge, testing::Values(MultyType::Plus, MultyType::Minus),
                         [](const testing::TestParamInfo<MultyType>& info) {
                             return std::string(engine::EnumName(info.param));
                         });

// Looks 0.05 seconds before and after the two-second mark, so a change of the duration in either
// direction beyond that fails.
TEST_F(SwarmCount, TheBusyFlagOfAGateOperationLastsTwoSeconds) {
    StartAttempt();
    Swarm().Multy(MultyType::Plus, 5);
    RunFor(1.95f);
    EXPECT_TRUE(Swarm().IsInMulty());
    RunFor(0.1f);
    EXPECT_FALSE(Swarm().IsInMulty());
}

// Expects one event for the start and one for the whole operation, not one per added midge. The
// listed field shows that the list had already grown to 10 when the count was traced.
TEST_F(SwarmCount, GateOperationsTraceTheCount) {
    StartAttempt();
    Swarm().Multy(MultyType::Multiple, 2);
    const auto counts = TraceEvents("swarm_count");
    ASSERT_EQ(counts.size(), 2u);
    EXPECT_EQ(counts[0]["count"], 5);
    EXPECT_EQ(counts[1]["count"], 10);
    EXPECT_EQ(counts[1]["listed"], 10);
}

}  // namespace
}  // namespace game_tests
