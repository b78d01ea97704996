// The game's sounds as a headless run traces them: music once for the whole run, one sound per
// gate and a bite sound that never overlaps itself however many midges a block eats, and the
// toggles of the start screen remembered by the next run.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "app/support/headless.h"

namespace app_tests {
namespace {

class Sounds : public HeadlessTest {
protected:
    // Keeps the trace's order, which the spacing check on bites relies on when it compares
    // neighbours.
    static std::vector<nlohmann::json> Played(const Outcome& run, const std::string& clip) {
        std::vector<nlohmann::json> played;
        for (const nlohmann::json& line : run.Events("sound_played")) {
            if (line["clip"] == clip) played.push_back(line);
        }
        return played;
    }
};

TEST_F(Sounds, MusicLoopsOnceAcrossAttemptsAndEventsNeverPileUp) {
    midges_app::RunOptions options = Options();
    options.autoplay = Autoplay(3);
    options.autoplay->style = midges_app::PlayStyle::Careless;  // into the blocks
    // A fixed frame count could cut the run off before the third attempt has ended.
    options.frames = std::nullopt;
    const Outcome run = Play(options);
    ASSERT_EQ(run.status, 0);

    const auto music = Played(run, "sounds/music");
    ASSERT_EQ(music.size(), 1u) << "the music survives the reloads of the game scene";
    EXPECT_EQ(music[0]["group"], "Music");
    EXPECT_EQ(music[0]["loop"], true);

    const auto gates = run.Events("gate_applied");
    // A gate plays one of two clips, so both are counted together against the gates applied.
    const std::size_t gateSounds =
        Played(run, "sounds/gate_grow").size() + Played(run, "sounds/gate_shrink").size();
    ASSERT_FALSE(gates.empty());
    EXPECT_LE(gateSounds, gates.size()) << "one sound per gate, not per midge";
    EXPECT_GE(gateSounds, 1u);

    const auto bites = Played(run, "sounds/bite");
    ASSERT_FALSE(bites.empty());
    // Midges eaten while a bite is still sounding add no sound, so there may be fewer sounds than
    // bites.
    EXPECT_LE(bites.size(), run.Events("block_bite").size()) << "at most one per midge eaten";
    for (std::size_t i = 1; i < bites.size(); ++i) {
        // At 60 frames a second 0.07 s is 4.2 frames, so two starts closer than 4 frames apart
        // would overlap.
        EXPECT_GE(bites[i]["frame"].get<int>() - bites[i - 1]["frame"].get<int>(), 4)
            << "the bite lasts 0.07 s";
    }
    // Each of the three attempts ends in exactly one of the two sounds, whatever the mix of wins
    // and losses.
    EXPECT_EQ(Played(run, "sounds/win").size() + Played(run, "sounds/lose").size(), 3u);
    for (const nlohmann::json& line : run.Events("sound_played")) EXPECT_NE(line["clip"], nullptr);
}

TEST_F(Sounds, TheStartScreenTogglesSwitchAtOnceAndHoldInTheNextRun) {
    // Must outlive the call to Play below, because the folder holds the input script that the run
    // reads.
    testing_support::TempDir scripts;
    // Taps on two toggles of the start screen, then nothing.
    scripts.Write("toggles.txt", "30 click SoundToggle\n40 click MusicToggle\n");
    midges_app::RunOptions options = Options();
    options.inputScript = (scripts.Path() / "toggles.txt").string();
    // Leaves twenty frames after the second tap, at frame 40, for the labels to change and be
    // traced.
    options.frames = 60;
    const Outcome first = Play(options);
    ASSERT_EQ(first.status, 0);
    std::vector<std::string> labels;
    for (const nlohmann::json& line : first.Events("label")) labels.push_back(line["text"]);
    EXPECT_NE(std::find(labels.begin(), labels.end(), "SOUND OFF"), labels.end());
    EXPECT_NE(std::find(labels.begin(), labels.end(), "MUSIC OFF"), labels.end());
    bool stillWaiting = true;
    for (const nlohmann::json& line : first.Events("game_state")) stillWaiting = line["state"] != "GamePlay";
    EXPECT_TRUE(stillWaiting) << "a tap on a toggle does not start play";

    // This run has no input script, so labels that read OFF can only come from what the first run
    // saved.
    midges_app::RunOptions next = Options();
    next.frames = 40;
    const Outcome second = Play(next);
    // Without this the labels of the first run would satisfy the checks below.
    labels.clear();
    for (const nlohmann::json& line : second.Events("label")) labels.push_back(line["text"]);
    EXPECT_NE(std::find(labels.begin(), labels.end(), "SOUND OFF"), labels.end()) << "remembered";
    EXPECT_NE(std::find(labels.begin(), labels.end(), "MUSIC OFF"), labels.end());
}

}  // namespace
}  // namespace app_tests
