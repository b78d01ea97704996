/*
 * Checks how blocks get their numbers and how they show them. A row gives its blocks different
 * difficulties, a block draws a number inside its difficulty's band, and colour, label and
 * collider follow that number as it falls. Row tests place a template, run one frame and then read
 * the blocks, since the assignment is not looked at before that frame. The difficulty is not read
 * from the block but worked back from the number shown, so these tests cover the draw as well as
 * the arrangement.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <set>

#include "engine/physics/colliders.h"
#include "engine/render/renderers.h"
#include "engine/ui/label.h"
#include "game/blocks/group_of_blocks.h"
#include "game/blocks/wood.h"
#include "game/support/game_scene_test.h"

namespace game_tests {
namespace {

using midges::Wood;
using midges::WoodRandom;

constexpr engine::Color kCyan{0, 1, 1, 1};
constexpr engine::Color kGreen{0, 1, 0, 1};
constexpr engine::Color kOrange{1, 0.5f, 0, 1};
constexpr engine::Color kRed{1, 0, 0, 1};

int Shown(const Wood& wood) {
    // A counter of 0 is shown as 1, and -1 means that nothing is left.
    return wood.WoodCounter() + 1;
}
std::string LabelOf(const Wood& wood) {
    // The argument includes inactive children; a used-up or inert block hides its label, and the
    // lookup must still find it.
    return wood.GetObject().GetComponentInChildren<engine::TextMesh3D>(true)->Text();
}
bool LabelShown(const Wood& wood) {
    return wood.GetObject().GetComponentInChildren<engine::TextMesh3D>(true)->GetObject().ActiveSelf();
}
bool ColliderOn(const Wood& wood) {
    return wood.GetObject().GetComponent<engine::Collider>()->IsEnabled();
}
// The inverse of the draw: 6 gives 0, 12 gives 2. Numbers outside the four bands give -1, so a
// block that was not drawn for, showing 1, cannot pass as an easy one.
int DifficultyOf(int shown) {
    if (shown >= 5 && shown <= 7) return 0;
    if (shown >= 8 && shown <= 10) return 1;
    if (shown >= 11 && shown <= 13) return 2;
    if (shown >= 14 && shown <= 16) return 3;
    return -1;
}

class BlockRows : public GameSceneTest {
protected:
    // The scene has to exist before a test places anything in it. Play is not started, so the
    // blocks are looked at without a run going on.
    BlockRows() { StartAttempt(); }
    midges::GroupOfBlocks& PlaceRow(std::string_view templatePath, float z) {
        return *Place(templatePath, {0.0f, 0.0f, z}).GetComponent<midges::GroupOfBlocks>();
    }
    Wood& PlaceBlock(float z) { return *Place("templates/wood", {0.0f, 0.0f, z}).GetComponent<Wood>(); }
};

struct RowCase {
    const char* templatePath;
    // Ascending, because the test sorts what it finds before comparing.
    std::vector<int> difficulties;
};

class RowDifficulties : public BlockRows, public testing::WithParamInterface<RowCase> {};

TEST_P(RowDifficulties, EachActiveBlockGetsTheNextDifficultyInARandomArrangement) {
    const RowCase c = GetParam();
    std::vector<midges::GroupOfBlocks*> rows;
    for (int i = 0; i < 24; ++i) rows.push_back(&PlaceRow(c.templatePath, 30.0f + static_cast<float>(i)));
    Frames(1);
    // Collects the places in the row where the easiest block landed. Over 24 rows more than one
    // place must occur; if both orders of a two-block row are equally likely, all 24 agree about
    // once in 8 million runs.
    std::set<std::size_t> easyPositions;
    for (const midges::GroupOfBlocks* row : rows) {
        std::vector<int> difficulties;
        for (std::size_t i = 0; i < row->Woods().size(); ++i) {
            const Wood& wood = *row->Woods()[i];
            EXPECT_TRUE(wood.HasRand);
            EXPECT_EQ(LabelOf(wood), std::to_string(Shown(wood)) + "K")
                << "the label is one above the counter";
            difficulties.push_back(DifficultyOf(Shown(wood)));
            if (difficulties.back() == 0) easyPositions.insert(i);
        }
        // Sorting removes the random order, so the comparison checks that each difficulty was
        // given exactly once.
        std::sort(difficulties.begin(), difficulties.end());
        EXPECT_EQ(difficulties, c.difficulties);
    }
    EXPECT_GT(easyPositions.size(), 1u) << "the arrangement varies from row to row";
}

// A row of n blocks gets the n lowest difficulties, up to all four.
INSTANTIATE_TEST_SUITE_P(Blocks, RowDifficulties,
                         testing::Values(RowCase{"templates/block_row_2", {0, 1}},
                                         RowCase{"templates/block_row_3", {0, 1, 2}},
                                         RowCase{"templates/block_row_4", {0, 1, 2, 3}}));

TEST_F(BlockRows, BlocksPickedFifthAndLaterAreInertAndInactiveOnesAreSkipped) {
    WriteAsset("templates/row_6.json", R"({"objects": [
      {"id": "row", "name": "Row6", "components": [{"type": "GroupOfBlocks", "_woods": ["#a", "#b", "#c", "#d", "#e", "#f"]}]},
      {"id": "a", "template": "templates/wood", "parent": "#row"}, {"id": "b", "template": "templates/wood", "parent": "#row"},
      {"id": "c", "template": "templates/wood", "parent": "#row"}, {"id": "d", "template": "templates/wood", "parent": "#row"},
      {"id": "e", "template": "templates/wood", "parent": "#row"},
      {"id": "f", "template": "templates/wood", "parent": "#row", "active": false}]})");
    // Five active blocks compete for four difficulties, so one of them is left over. Which one is
    // random, and the loop below tells it by its hidden label.
    midges::GroupOfBlocks& row = PlaceRow("templates/row_6", 30.0f);
    Frames(1);
    std::vector<int> difficulties;
    int inert = 0;
    for (std::size_t i = 0; i < 5; ++i) {
        const Wood& wood = *row.Woods()[i];
        // The leftover block is marked as drawn as well, although it has no difficulty.
        EXPECT_TRUE(wood.HasRand);
        if (LabelShown(wood)) {
            difficulties.push_back(DifficultyOf(Shown(wood)));
            EXPECT_TRUE(ColliderOn(wood));
        } else {
            ++inert;
            EXPECT_FALSE(ColliderOn(wood));
            EXPECT_EQ(wood.Color(), kCyan);
            EXPECT_EQ(LabelOf(wood), "0K");
        }
    }
    std::sort(difficulties.begin(), difficulties.end());
    EXPECT_EQ(difficulties, (std::vector<int>{0, 1, 2, 3}));
    EXPECT_EQ(inert, 1);
    EXPECT_FALSE(row.Woods()[5]->HasRand) << "the inactive block is skipped";
}

TEST_F(BlockRows, ARowThatRepeatsABlockOrHoldsOneAlreadyDrawnEnds) {
    WriteAsset("templates/row_odd.json", R"({"objects": [
      {"id": "row", "name": "OddRow", "components": [{"type": "GroupOfBlocks", "_woods": ["#a", "#b", "#a", "#c"]}]},
      {"id": "a", "name": "A", "template": "templates/wood", "parent": "#row"},
      {"id": "b", "name": "B", "template": "templates/wood", "parent": "#row"},
      {"id": "c", "name": "C", "template": "templates/wood", "parent": "#row", "components": [{"type": "Wood", "HasRand": true}]}]})");
    midges::GroupOfBlocks& row = PlaceRow("templates/row_odd", 30.0f);
    Frames(1);
    // The list keeps its entries as written, repeats included: 0 is A, 1 is B, 2 is A again and 3
    // is C.
    std::vector<int> difficulties{DifficultyOf(Shown(*row.Woods()[0])), DifficultyOf(Shown(*row.Woods()[1]))};
    std::sort(difficulties.begin(), difficulties.end());
    // Counting the four entries would allow difficulties up to 3; with the repeat and the block
    // already drawn left out, two remain, so just 0 and 1 are given.
    EXPECT_EQ(difficulties, (std::vector<int>{0, 1})) << "two distinct blocks to draw for";
    EXPECT_EQ(row.Woods()[3]->WoodCounter(), 0) << "the block already drawn keeps what it had";
    EXPECT_TRUE(log.Contains("lists block 'A' more than once"));
    EXPECT_TRUE(log.Contains("block 'C' of 'OddRow' already has a difficulty"));
}

TEST_F(BlockRows, AVeryHardBlockShowsFourteenToSixteenInRed) {
    Wood& wood = PlaceBlock(30.0f);
    std::set<int> shown;
    // Sixty draws make it practically certain that all three numbers turn up: if they are equally
    // likely, one is missed in fewer than one run in a billion.
    for (int i = 0; i < 60; ++i) {
        wood.SetRandom(WoodRandom::VeryHard);
        shown.insert(Shown(wood));
        EXPECT_EQ(wood.Color(), kRed);
    }
    EXPECT_EQ(shown, (std::set<int>{14, 15, 16}));
}

class LowMaximum : public BlockRows, public testing::WithParamInterface<int> {};

TEST_P(LowMaximum, IsRaisedSoThatVeryHardStillDraws) {
    // The text goes through fmt, so the JSON braces are doubled and the single pair takes the
    // maximum under test.
    WriteAsset("templates/low_wood.json",
               fmt::format(R"({{"objects": [{{"id": "w", "template": "templates/wood",
        "components": [{{"type": "Wood", "_maxWoodCounter": {}}}]}}]}})",
                           GetParam()));
    Wood& wood = *Place("templates/low_wood", {0.0f, 0.0f, 30.0f}).GetComponent<Wood>();
    EXPECT_TRUE(log.Contains("leaves VeryHard no counter to draw; using 15"));
    // At a maximum of 15 one counter is left for VeryHard: 13, shown as 14. That is why the draw
    // below has a fixed result.
    EXPECT_EQ(wood.MaxWoodCounter(), 15);
    wood.SetRandom(WoodRandom::VeryHard);
    EXPECT_EQ(Shown(wood), 14);
    EXPECT_EQ(wood.Color(), kRed);
}

// 14 is the highest whole number that gets raised, and 0 is the extreme case.
INSTANTIATE_TEST_SUITE_P(Blocks, LowMaximum, testing::Values(14, 12, 0));

TEST_F(BlockRows, TheColourFollowsTheBandsAsTheCounterFalls) {
    Wood& wood = PlaceBlock(30.0f);
    // The hardest band starts the block at 14 to 16, so counting down to zero passes through all
    // four colours.
    wood.SetRandom(WoodRandom::VeryHard);
    std::vector<engine::MeshRenderer*> renderers;  // the intact model and every piece
    wood.GetObject().GetComponentsInChildren(renderers, true);
    // Must stay in descending order, because the search takes the first entry not above the number
    // shown: 15 skips 16 and stops at 14, red; 12 stops at 11, orange; 5 stops at 1, cyan.
    const std::vector<std::pair<int, engine::Color>> bands = {{16, kRed},    {14, kRed},   {13, kOrange},
                                                              {11, kOrange}, {10, kGreen}, {8, kGreen},
                                                              {7, kCyan},    {1, kCyan},   {0, kCyan}};
    while (true) {
        const int shown = Shown(wood);
        const auto band =
            std::find_if(bands.begin(), bands.end(), [&](const auto& b) { return b.first <= shown; });
        ASSERT_NE(band, bands.end());
        EXPECT_EQ(wood.Color(), band->second) << "showing " << shown;
        for (const engine::MeshRenderer* renderer : renderers) {
            EXPECT_EQ(renderer->GetMaterial().GetColor(), band->second) << renderer->Name();
        }
        // Leaves before another SetText, so the block is not lowered past zero and the checks
        // after the loop see it just used up.
        if (shown == 0) break;
        wood.SetText();
    }
    EXPECT_FALSE(LabelShown(wood));
    EXPECT_FALSE(ColliderOn(wood));
}

TEST_F(BlockRows, DifficultiesAreTraced) {
    PlaceRow("templates/block_row_2", 30.0f);
    Frames(1);
    const auto assigned = TraceEvents("block_assigned");
    ASSERT_EQ(assigned.size(), 2u);
    // A set, because which of the two blocks is assigned first, or gets which difficulty, is
    // random.
    std::set<int> difficulties{assigned[0]["difficulty"].get<int>(), assigned[1]["difficulty"].get<int>()};
    EXPECT_EQ(difficulties, (std::set<int>{0, 1}));
}

}  // namespace
}  // namespace game_tests
