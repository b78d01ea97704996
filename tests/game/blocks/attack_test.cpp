/*
 * Drives a midge swarm into numbered blocks through the frame loop and checks who is eaten, when,
 * and how the game goes on. A test calls Begin, then usually BlockShowing and Contact; the time
 * Contact returns is the zero point for BiteTimes and TimeUntil. Bites and contacts are read from
 * the traced events, the rest from the live objects. Timings are compared within 2.5 frames,
 * because a change can be seen no finer than a frame. The crumbling tests reuse the same steps and
 * watch the block's pieces by their scale and material.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "engine/render/renderers.h"
#include "game/blocks/wood.h"
#include "game/support/game_scene_test.h"

namespace game_tests {
namespace {

using midges::GameState;
using midges::Wood;
using midges::WoodRandom;

constexpr float kFrame = 1.0f / 60.0f;

class BlockAttack : public GameSceneTest {
protected:
    void Begin(int midges) {
        SceneOptions options;
        options.midges = midges;
        StartAttempt(options);
        StartPlay();
    }
    // A block at z whose label shows n: drawn for its band, then bitten down below 5.
    Wood& BlockShowing(int n, float z = 3.0f) {
        Wood& wood = *Place("templates/wood", {0.0f, 0.0f, z}).GetComponent<Wood>();
        // No band draws below 5, so a smaller n starts from 5: for n = 1 the block is drawn at 5
        // and SetText then lowers it four times.
        const int drawn = std::max(n, 5);
        // The cast relies on the enumerators running from the easiest band to the hardest: 5 to 7
        // is 0, 8 to 10 is 1, 11 to 13 is 2, and anything higher is 3.
        const auto band = static_cast<WoodRandom>(drawn <= 7 ? 0 : drawn <= 10 ? 1 : drawn <= 13 ? 2 : 3);
        // SetRandom picks at random inside the band, so the draw is repeated until the wanted
        // number comes up. n must be a number the band can produce, or this loop does not end.
        do {
            wood.SetRandom(band);
        } while (wood.WoodCounter() + 1 != drawn);
        while (wood.WoodCounter() + 1 > n) wood.SetText();
        return wood;
    }
    // Moves the leader into the block and returns the time of the contact.
    float Contact(const Wood& wood, float frameTime = kFrame) {
        // The leader is put right on the block, so the contact does not depend on the swarm's
        // speed or the distance. Up to four frames are then given for the contact to be traced.
        MidgeAt(0).GetTransform().SetPosition(wood.GetTransform().Position());
        for (int i = 0; i < 4 && TraceEvents("block_contact").empty(); ++i) Engine().Frame(frameTime);
        const auto contacts = TraceEvents("block_contact");
        // An ASSERT needs a function returning void, so a missing contact is reported here and the
        // return below still has to cope with an empty list.
        EXPECT_EQ(contacts.size(), 1u);
        // A frame number times frameTime is a time on the same clock as Now() as long as the
        // frames before it had that length too. The tests with long frames therefore ignore the
        // result.
        return contacts.empty() ? 0.0f : static_cast<float>(contacts[0]["frame"].get<int>()) * frameTime;
    }
    std::vector<int> BittenIndices() {
        std::vector<int> indices;
        for (const auto& bite : TraceEvents("block_bite")) indices.push_back(bite["index"]);
        return indices;
    }
    std::vector<float> BiteTimes(float contact) {
        std::vector<float> times;
        for (const auto& bite : TraceEvents("block_bite")) {
            // This uses kFrame, so the contact has to come from a run at the default frame time.
            times.push_back(static_cast<float>(bite["frame"].get<int>()) * kFrame - contact);
        }
        return times;
    }
    // Runs frames until `done` holds; the time since `from` at that frame, or -1.
    template <class Done>
    float TimeUntil(float from, Done done, float limit = 4.0f) {
        // The limit counts from `from`, not from the call, so later waits on the same contact
        // share one budget. The condition is tested after a frame has run, which means at least
        // one frame passes even if it already holds. A result of -1 fails the callers' range
        // checks.
        while (Now() - from < limit) {
            Frames(1);
            if (done()) return Now() - from;
        }
        return -1.0f;
    }
};

TEST_F(BlockAttack, ABlockOfFiveMetByTwelveEatsTheLastFiveAndLetsTheSwarmPass) {
    Begin(12);
    Wood& wood = BlockShowing(5);
    const float contact = Contact(wood);
    EXPECT_TRUE(Swarm().IsAttack());
    EXPECT_FALSE(Swarm().IsMove());
    EXPECT_EQ(Swarm().CurrentWoodAttack(), &wood.GetTransform());

    const float back = TimeUntil(contact, [&] { return Swarm().IsMove(); });
    EXPECT_NEAR(back, 1.0f, 2.5f * kFrame) << "0.6 s after the bites, (5 - 1) x 0.1 s after 0.35 s";
    // Twelve midges have indices 0 to 11 and are eaten from the back, so five bites take 11 down
    // to 7 and leave 0 to 6.
    EXPECT_EQ(BittenIndices(), (std::vector<int>{11, 10, 9, 8, 7}));
    // For N = 5 the tween lasts 0.4 s and its last whole step comes at 4/5 of that, so the last
    // bite is expected at 0.35 + 0.32 = 0.67 s, not at 0.75 s.
    const auto times = BiteTimes(contact);
    EXPECT_NEAR(times.front(), 0.35f, 2.5f * kFrame);
    // The bites fall on the whole steps of a tween over N steps in (N - 1) x 0.1 s.
    EXPECT_NEAR(times.back(), 0.35f + 0.4f * 4.0f / 5.0f, 2.5f * kFrame);
    EXPECT_EQ(Swarm().MidgeCounter(), 7);
    EXPECT_EQ(Swarm().Midges().size(), 7u);
    // The label is one above the counter, so a used-up block holds a counter of -1.
    EXPECT_EQ(wood.WoodCounter() + 1, 0);
    EXPECT_FALSE(wood.GetObject().GetComponent<engine::Collider>()->IsEnabled()) << "the swarm may pass";
    EXPECT_EQ(Swarm().CurrentWoodAttack(), nullptr);

    // The three waits must stay in this order, since each moves the clock on: the return at 1.0 s,
    // full speed at 1.4 s, the end of the attack at 2.25 s. The small margin absorbs rounding in
    // the speed.
    const float fast = TimeUntil(contact, [&] { return Swarm().MoveSpeed() >= 1.5f - 1e-4f; });
    EXPECT_NEAR(fast, 1.4f, 2.5f * kFrame) << "1.5 units per second 0.4 s after the return";
    const float calm = TimeUntil(contact, [&] { return !Swarm().IsAttack(); });
    EXPECT_NEAR(calm, 2.25f, 2.5f * kFrame);
    EXPECT_EQ(Game().GameState(), GameState::GamePlay);
}

TEST_F(BlockAttack, ABlockOfFiveMetByFiveEatsTheLeaderLastAndLoses) {
    Begin(5);
    Wood& wood = BlockShowing(5);
    const float contact = Contact(wood);
    // Long enough to pass the 1.0 s at which a surviving swarm would move again, so the IsMove
    // check below means something.
    RunFor(1.5f);
    EXPECT_EQ(BittenIndices(), (std::vector<int>{4, 3, 2, 1, 0}));
    EXPECT_EQ(Game().GameState(), GameState::GameOver);
    EXPECT_FALSE(Game().IsWin());
    EXPECT_FALSE(Swarm().IsMove()) << "the return was cancelled";
    EXPECT_EQ(Swarm().MidgeCounter(), 0);
    (void)contact;
}

TEST_F(BlockAttack, ABlockOfOneIsOneBiteAtOnceAndTheSwarmReturnsAtSixTenths) {
    Begin(5);
    Wood& wood = BlockShowing(1);
    ASSERT_EQ(wood.WoodCounter(), 0);
    const float contact = Contact(wood);
    const float back = TimeUntil(contact, [&] { return Swarm().IsMove(); });
    // With N = 1 the (N - 1) x 0.1 s share is zero, which leaves 0.6 s from the contact, against
    // 1.0 s for a block of five.
    EXPECT_NEAR(back, 0.6f, 2.5f * kFrame);
    EXPECT_EQ(BittenIndices(), (std::vector<int>{4}));
    EXPECT_NEAR(BiteTimes(contact).front(), 0.35f, 2.5f * kFrame);
    EXPECT_EQ(Swarm().MidgeCounter(), 4);
}

TEST_F(BlockAttack, ContactIsIgnoredFromAFollowerOrWhileTheSwarmAttacks) {
    Begin(12);
    Wood& first = BlockShowing(5, 3.0f);
    Wood& second = BlockShowing(6, 5.0f);
    MidgeAt(3).GetTransform().SetPosition(first.GetTransform().Position());
    Frames(2);
    EXPECT_TRUE(TraceEvents("block_contact").empty()) << "a follower does not attack";
    Contact(first);
    // Five frames are about 0.08 s, well before the first bite at 0.35 s, so the swarm is still
    // attacking when the leader touches the second block.
    Frames(5);
    MidgeAt(0).GetTransform().SetPosition(second.GetTransform().Position());
    Frames(2);
    EXPECT_EQ(TraceEvents("block_contact").size(), 1u) << "busy with the first block";
    EXPECT_EQ(second.WoodCounter() + 1, 6);
}

TEST_F(BlockAttack, TheMidgesFlyToTheBlockAndDriftBackAfterwards) {
    Begin(12);
    Wood& wood = BlockShowing(5, 1.5f);
    // No teleport here: the block stands close enough for the swarm to reach it by itself. The
    // wait counts from time zero, so the contact must come within the first 4 s of the run.
    const float contact = TimeUntil(0.0f, [&] { return !TraceEvents("block_contact").empty(); });
    ASSERT_GT(contact, 0.0f) << "the swarm runs into the block";
    RunFor(0.4f);
    // Index 2 is safe to watch, because five bites out of twelve end at index 7.
    const midges::Midges& survivor = MidgeAt(2);
    EXPECT_TRUE(survivor.IsAttacking());
    EXPECT_LT(glm::distance(survivor.Body()->Position(), wood.GetTransform().Position()), 0.5f);
    // Now about 1.1 s after the contact, just past the return at 1.0 s: the attack is over for
    // this midge but its body is still on the way back.
    RunFor(0.7f);
    EXPECT_FALSE(survivor.IsAttacking());
    EXPECT_TRUE(survivor.IsEndingAttack());
    RunFor(1.6f);
    EXPECT_FALSE(survivor.IsEndingAttack());
    EXPECT_LT(glm::length(survivor.Body()->LocalPosition()), 1e-4f) << "the body is back with its midge";
}

TEST_F(BlockAttack, ABlockWithoutSpotsIsAttackedAtItsCentreWithAnError) {
    WriteAsset("templates/bare_wood.json", R"({"objects": [{"template": "templates/wood",
        "components": [{"type": "Wood", "_pointsForMidges": []}]}]})");
    Begin(8);
    Wood& wood = *Place("templates/bare_wood", {0.0f, 0.0f, 3.0f}).GetComponent<Wood>();
    // The block is placed by hand, so it needs a draw of its own; any number from 5 to 7 will do.
    wood.SetRandom(WoodRandom::Easy);
    Contact(wood);
    EXPECT_TRUE(log.Contains("has no points for midges; they attack its centre"));
    RunFor(0.4f);
    // At most seven of the eight midges are eaten, from index 7 down, so midge 1 is still there
    // 0.4 s after the contact.
    EXPECT_LT(glm::distance(MidgeAt(1).Body()->Position(), wood.GetTransform().Position()), 0.6f);
}

// A very low frame rate can carry the bite tween past the front of the list in one update:
// that bite is the leader's, and the attempt is lost as with any swarm too small for the block.
TEST_F(BlockAttack, ABiteThatJumpsPastTheFrontEatsTheLeaderAndLoses) {
    Begin(2);
    Wood& wood = BlockShowing(14);
    // Fourteen steps in 1.3 s make about three steps per 0.3 s update, more than the two midges in
    // the list.
    Contact(wood, 0.3f);
    Engine().RunFrames(8, 0.3f);
    EXPECT_EQ(Game().GameState(), GameState::GameOver);
    EXPECT_FALSE(Game().IsWin());
    EXPECT_EQ(BittenIndices(), (std::vector<int>{1, 0})) << "both in the update that jumped past the front";
    EXPECT_EQ(Swarm().MidgeCounter(), 0);
}

class Crumbling : public BlockAttack {
protected:
    std::vector<engine::Transform*> Pieces(const Wood& wood) {
        std::vector<engine::Transform*> pieces;
        engine::Transform* model = wood.GetTransform().Find("Pieces");
        for (engine::Transform* piece : model->Children()) pieces.push_back(piece);
        return pieces;
    }
    int Started(const std::vector<engine::Transform*>& pieces) {
        // 0.2 is a piece's full scale; the small margin keeps rounding from counting an untouched
        // piece as started.
        return static_cast<int>(std::count_if(pieces.begin(), pieces.end(), [](const engine::Transform* p) {
            return p->LocalScale().x < 0.2f - 1e-6f;
        }));
    }
    float Dots(const engine::Transform& piece) {
        return piece.GetObject().GetComponent<engine::MeshRenderer>()->GetMaterial().GetFloat("_BuzzAmount");
    }
};

TEST_F(Crumbling, PiecesShrinkAwayOneAtATimeWithTheDotsShown) {
    // Twenty midges outlast a block of five, so no lost game cuts the crumbling short.
    Begin(20);
    Wood& wood = BlockShowing(5);
    const auto pieces = Pieces(wood);
    ASSERT_EQ(pieces.size(), 8u);
    Contact(wood);
    EXPECT_TRUE(wood.GetTransform().Find("Pieces")->GetObject().ActiveSelf());
    EXPECT_FALSE(wood.GetTransform().Find("Intact")->GetObject().ActiveSelf());
    int previous = 0;
    // 130 frames are a little over 2 s, and the limit of one new piece is checked after each of
    // them.
    for (int frame = 0; frame < 130; ++frame) {
        Frames(1);
        const int started = Started(pieces);
        EXPECT_LE(started - previous, 1) << "at most one piece starts per update";
        previous = started;
    }
    EXPECT_EQ(previous, 8);
    for (const engine::Transform* piece : pieces) {
        EXPECT_EQ(piece->LocalScale(), engine::vectors::Zero);
        EXPECT_FLOAT_EQ(Dots(*piece), 0.9f);
    }
}

TEST_F(Crumbling, WithFewerUpdatesThanPiecesTheLastOnesKeepTheirSize) {
    Begin(20);
    Wood& wood = BlockShowing(5);
    const auto pieces = Pieces(wood);
    // Quarter-second frames give the crumbling few updates, and with at most one start per update
    // some pieces are never reached. The last child is expected to be among them, at exactly its
    // full scale.
    Contact(wood, 0.25f);
    Engine().RunFrames(12, 0.25f);
    EXPECT_GT(Started(pieces), 0);
    EXPECT_LT(Started(pieces), 8);
    EXPECT_EQ(pieces.back()->LocalScale().x, 0.2f);
}

TEST_F(Crumbling, TheEndOfTheGameStopsTheCrumblingAndClearsTheDots) {
    Begin(20);
    Wood& wood = BlockShowing(5);
    const auto pieces = Pieces(wood);
    Contact(wood);
    // Chosen to land in the middle of the crumbling; the two checks on `stopped` confirm that some
    // pieces have started and some have not.
    RunFor(0.9f);
    Game().GameOver(false);
    Frames(2);
    const int stopped = Started(pieces);
    EXPECT_GT(stopped, 0);
    EXPECT_LT(stopped, 8);
    // The scales are kept per piece, so one caught halfway through shrinking must also stay as it
    // is, not jump to full size or zero.
    std::vector<engine::Vector3> scales;
    for (const engine::Transform* piece : pieces) scales.push_back(piece->LocalScale());
    RunFor(1.5f);
    for (std::size_t i = 0; i < pieces.size(); ++i) {
        EXPECT_EQ(pieces[i]->LocalScale(), scales[i]) << "piece " << i << " stays as it stood";
        EXPECT_EQ(Dots(*pieces[i]), 0.0f);
    }
}

}  // namespace
}  // namespace game_tests
