// The game's sounds as a headless run traces them: music once for the whole run, one sound per
// gate and a bite sound that never overlaps itself however many midges a block eats, and the
// toggles of the start screen, each silencing what it names, remembered by the next run.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "app/support/headless.h"
#include "backends/disk/disk_data_store.h"
#include "engine/prefs/preference_store.h"

namespace app_tests {
namespace {

class Sounds : public HeadlessTest {
protected:
    // Keeps the order of the trace, which the spacing check on the bites depends on.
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
    // The run ends with its third attempt and not at a frame count, so that all three results are
    // heard.
    options.frames = std::nullopt;
    const Outcome run = Play(options);
    ASSERT_EQ(run.status, 0);

    const auto music = Played(run, "sounds/music");
    ASSERT_EQ(music.size(), 1u) << "the music survives the reloads of the game scene";
    EXPECT_EQ(music[0]["group"], "Music");
    EXPECT_EQ(music[0]["loop"], true);

    const auto gates = run.Events("gate_applied");
    // A gate either grows or shrinks the swarm and has a clip for each, so the two counts are
    // added before they are held against the gates.
    const std::size_t gateSounds =
        Played(run, "sounds/gate_grow").size() + Played(run, "sounds/gate_shrink").size();
    ASSERT_FALSE(gates.empty());
    EXPECT_LE(gateSounds, gates.size()) << "one sound per gate, not per midge";
    EXPECT_GE(gateSounds, 1u);

    const auto bites = Played(run, "sounds/bite");
    ASSERT_FALSE(bites.empty());
    EXPECT_LE(bites.size(), run.Events("block_bite").size()) << "at most one per midge eaten";
    // Starts at 1 to compare each bite with the one before. At 60 frames a second 0.07 s is 4.2
    // frames, so bites at frames 100 and 104 pass, while 100 and 103 would overlap.
    for (std::size_t i = 1; i < bites.size(); ++i) {
        EXPECT_GE(bites[i]["frame"].get<int>() - bites[i - 1]["frame"].get<int>(), 4)
            << "the bite lasts 0.07 s";
    }
    // Three attempts, each ending in one win or lose sound; which of the two is left open.
    EXPECT_EQ(Played(run, "sounds/win").size() + Played(run, "sounds/lose").size(), 3u);
    for (const nlohmann::json& line : run.Events("sound_played")) EXPECT_NE(line["clip"], nullptr);
}

TEST_F(Sounds, TheStartScreenTogglesSwitchAtOnceAndHoldInTheNextRun) {
    // Must live until the first play is over, since the run reads its script from this directory.
    testing_support::TempDir scripts;
    // Taps on two toggles of the start screen, then nothing.
    scripts.Write("toggles.txt", "30 click SoundToggle\n40 click MusicToggle\n");
    midges_app::RunOptions options = Options();
    options.inputScript = (scripts.Path() / "toggles.txt").string();
    // Leaves twenty frames after the second tap for its label to change and for play to start if
    // it wrongly would.
    options.frames = 60;
    const Outcome first = Play(options);
    ASSERT_EQ(first.status, 0);
    std::vector<std::string> labels;
    for (const nlohmann::json& line : first.Events("label")) labels.push_back(line["text"]);
    EXPECT_NE(std::find(labels.begin(), labels.end(), "SOUND OFF"), labels.end());
    EXPECT_NE(std::find(labels.begin(), labels.end(), "MUSIC OFF"), labels.end());
    // Each state overwrites the one before, so the last one traced decides. Without any state line
    // it stays true.
    bool stillWaiting = true;
    for (const nlohmann::json& line : first.Events("game_state")) stillWaiting = line["state"] != "GamePlay";
    EXPECT_TRUE(stillWaiting) << "a tap on a toggle does not start play";

    // No script this time: an OFF label in this run can come only from what the first one stored.
    midges_app::RunOptions next = Options();
    next.frames = 40;
    const Outcome second = Play(next);
    // Otherwise the first run's labels would satisfy the checks below.
    labels.clear();
    for (const nlohmann::json& line : second.Events("label")) labels.push_back(line["text"]);
    EXPECT_NE(std::find(labels.begin(), labels.end(), "SOUND OFF"), labels.end()) << "remembered";
    EXPECT_NE(std::find(labels.begin(), labels.end(), "MUSIC OFF"), labels.end());
}

// The music's volume at the end of a run, and the volume each button click started at.
struct Heard {
    // Stays at -1 when no music line is traced, which matches neither 0 nor 1, so a run without
    // music fails its check.
    float music = -1.0f;
    std::vector<float> clicks;
};

// Walks the trace in order. For music, a start and a later volume change both count and the last
// one wins; for clicks only starts count, since a volume change is not another click.
Heard HeardIn(const Outcome& run) {
    Heard heard;
    for (const nlohmann::json& line : run.trace) {
        const std::string event = line.value("event", "");
        if (event != "sound_played" && event != "sound_volume") continue;
        if (line["clip"] == "sounds/music") heard.music = line["volume"];
        if (line["clip"] == "sounds/click" && event == "sound_played") heard.clicks.push_back(line["volume"]);
    }
    return heard;
}

TEST_F(Sounds, SoundSilencesTheEffectsAndMusicTheMusicAndTheNextRunStartsSo) {
    struct Case {
        const char* toggle;  // clicked on the start screen; empty: none
        float music, effects;
    };
    // Each switch may change only its own column: with SoundToggle the music stays at 1 and the
    // effects go to 0, with MusicToggle the reverse.
    for (const Case& c : {Case{"", 1.0f, 1.0f}, Case{"SoundToggle", 1.0f, 0.0f}, Case{"MusicToggle", 0.0f, 1.0f}}) {
        SCOPED_TRACE(c.toggle);
        // Made once for each case, so that no switch of an earlier case carries over. The second
        // play below uses the same options and must still find this case's switch set.
        midges_app::RunOptions options = Options(1, /*fresh=*/true);
        // The vibration switch's click is an effect, heard or not after the toggle.
        const std::string toggle = *c.toggle != '\0' ? std::string("30 click ") + c.toggle + "\n" : "";
        options.inputScript = Script(toggle + "50 click VibrationToggle\n").string();
        options.frames = 70;
        const Heard first = HeardIn(Play(options));
        EXPECT_FLOAT_EQ(first.music, c.music);
        ASSERT_FALSE(first.clicks.empty());
        // The last click is the vibration switch's at frame 50. The toggle's own click at frame 30
        // may be in the list before it and is not what is measured.
        EXPECT_FLOAT_EQ(first.clicks.back(), c.effects);

        // Only one tap, on a switch that is neither sound nor music, so the stored volumes are
        // heard unchanged and exactly one click is expected.
        options.inputScript = Script("20 click VibrationToggle\n").string();
        options.frames = 40;
        const Heard next = HeardIn(Play(options));
        EXPECT_FLOAT_EQ(next.music, c.music) << "the next run";
        ASSERT_EQ(next.clicks.size(), 1u);
        EXPECT_FLOAT_EQ(next.clicks[0], c.effects) << "the next run";
    }
}

// A stored master volume of 0 must silence music and effects alike, and both labels must say so.
TEST_F(Sounds, AStoredSoundOffOfTheMasterVolumeStaysSilentWithBothTogglesReadingOff) {
    {
        // The braces close this store before the run opens the same directory.
        backend::DiskDataStore data(Options().dataDirectory);
        engine::PreferenceStore store(data);
        store.SetFloat("MasterVolume", 0.0f);
        ASSERT_TRUE(store.Save());
    }
    midges_app::RunOptions options = Options();
    options.inputScript = Script("20 click VibrationToggle\n").string();
    options.frames = 40;
    const Outcome run = Play(options);
    const Heard heard = HeardIn(run);
    EXPECT_FLOAT_EQ(heard.music, 0.0f);
    ASSERT_EQ(heard.clicks.size(), 1u);
    EXPECT_FLOAT_EQ(heard.clicks[0], 0.0f);
    std::vector<std::string> labels;
    for (const nlohmann::json& line : run.Events("label")) labels.push_back(line["text"]);
    EXPECT_NE(std::find(labels.begin(), labels.end(), "SOUND OFF"), labels.end());
    EXPECT_NE(std::find(labels.begin(), labels.end(), "MUSIC OFF"), labels.end());
    // The label must not read ON even for a moment at the start, before the stored volume is
    // applied.
    EXPECT_EQ(std::find(labels.begin(), labels.end(), "MUSIC ON"), labels.end());
}

}  // namespace
}  // namespace app_tests
