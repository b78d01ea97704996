// Haptics as a headless run traces them: the start button's and the result buttons' patterns,
// each once a tap, a pattern for every gate, bite and result, and the start screen's vibration
// toggle, which silences the very next click and the game's events, and is remembered by the
// next run.

#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "app/support/headless.h"

namespace app_tests {
namespace {

// The midge game, reached through the boot, and the bug game.
constexpr const char* kScenes[] = {"InitScene", "BugGame"};

class Haptics : public HeadlessTest {
protected:
    // (frame, pattern) of every haptic played.
    static std::vector<std::pair<int, std::string>> Played(const Outcome& run) {
        std::vector<std::pair<int, std::string>> played;
        for (const nlohmann::json& line : run.Events("haptic")) played.emplace_back(line["frame"], line["pattern"]);
        return played;
    }
    static std::vector<int> ClickSoundFrames(const Outcome& run) {
        std::vector<int> frames;
        for (const nlohmann::json& line : run.Events("sound_played")) {
            if (line["clip"] == "sounds/click") frames.push_back(line["frame"]);
        }
        return frames;
    }
    static int PlayStartFrame(const Outcome& run) {
        for (const nlohmann::json& line : run.Events("game_state")) {
            if (line["state"] == "GamePlay") return line["frame"];
        }
        return 0;
    }
    static bool Shows(const Outcome& run, const std::string& text) {
        for (const nlohmann::json& line : run.Events("label")) {
            if (line["text"] == text) return true;
        }
        return false;
    }
};

// Play starts on the press and hides the start button before a finger comes up: the press is
// the button's click, and a release in the same frame must not make it two.
TEST_F(Haptics, ATapOnTheStartScreenClicksTheStartButtonOnce) {
    struct Case {
        const char* name;
        const char* script;
    };
    const Case cases[] = {
        {"released three frames later", "30 press 540 800\n33 release 540 800\n"},
        {"released in the same frame", "30 click StartButton\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        midges_app::RunOptions options = Options(1, true);
        options.inputScript = Script(c.script);
        options.frames = 60;
        const Outcome run = Play(options);
        ASSERT_EQ(run.status, 0);
        EXPECT_EQ(PlayStartFrame(run), 30);
        EXPECT_EQ(Played(run), (std::vector<std::pair<int, std::string>>{{30, "LightImpact"}}));
        EXPECT_EQ(ClickSoundFrames(run), std::vector<int>{30});
    }
}

// A switch of the start screen takes its own presses, however long the finger stays down. The
// vibration toggle's centre stands 125 pixels right of the middle and 105 up from the bottom
// of the 540 x 960 screen.
TEST_F(Haptics, AHeldPressOnTheVibrationToggleSwitchesItAndStartsNothing) {
    midges_app::RunOptions options = Options(1, true);
    options.inputScript = Script("30 press 395 105\n33 release 395 105\n");
    options.frames = 60;
    const Outcome run = Play(options);
    ASSERT_EQ(run.status, 0);
    EXPECT_TRUE(Shows(run, "VIBRATION OFF"));
    EXPECT_EQ(PlayStartFrame(run), 0);
}

// Every tap plays its button's pattern once, the start's as the finger goes down and a result
// button's two frames later as it comes up; every gate, every midge or bug a block eats and
// every result plays the event's pattern in the frame it happens. The bug game gives the same
// feedback as the midge game.
TEST_F(Haptics, EachTapGateBiteAndResultPlaysItsPatternOnce) {
    std::set<bool> results;
    for (const char* scene : kScenes) {
        SCOPED_TRACE(scene);
        // Seed 5: the midges' fourth careless attempt loses, the others win.
        midges_app::RunOptions options = Options(5);
        options.scene = scene;
        options.autoplay = Autoplay(4, 5);
        options.autoplay->style = midges_app::PlayStyle::Careless;
        options.frames = std::nullopt;
        const Outcome run = Play(options);
        ASSERT_EQ(run.status, 0);
        std::vector<std::pair<int, std::string>> expected;
        for (const nlohmann::json& tap : run.Events("autoplay_tap")) {
            if (tap["target"] == "start") expected.emplace_back(tap["frame"].get<int>() + 1, "LightImpact");
            if (tap["target"] == "ContinueButton") expected.emplace_back(tap["frame"].get<int>() + 2, "Success");
            if (tap["target"] == "RestartButton") expected.emplace_back(tap["frame"].get<int>() + 2, "MediumImpact");
        }
        for (const nlohmann::json& gate : run.Events("gate_applied")) {
            const bool grows = gate["operation"] == "Plus" || gate["operation"] == "Multiple";
            expected.emplace_back(gate["frame"], grows ? "LightImpact" : "MediumImpact");
        }
        for (const nlohmann::json& bite : run.Events("block_bite")) expected.emplace_back(bite["frame"], "SoftImpact");
        for (const nlohmann::json& result : run.Events("result")) {
            results.insert(result["win"].get<bool>());
            expected.emplace_back(result["frame"], result["win"].get<bool>() ? "Success" : "Failure");
        }
        ASSERT_EQ(run.Events("result").size(), 4u);
        ASSERT_FALSE(run.Events("gate_applied").empty());
        ASSERT_FALSE(run.Events("block_bite").empty());
        std::vector<std::pair<int, std::string>> played = Played(run);
        std::sort(expected.begin(), expected.end());
        std::sort(played.begin(), played.end());
        EXPECT_EQ(played, expected);
    }
    EXPECT_EQ(results.size(), 2u) << "the careless attempts of the two modes won and lost";
}

// Switched off on the start screen, haptics stay off through the next run's gates, bites and
// result as they do for its buttons.
TEST_F(Haptics, WithVibrationOffAnAttemptPlaysNoPattern) {
    for (const char* scene : kScenes) {
        SCOPED_TRACE(scene);
        midges_app::RunOptions options = Options(1, true);
        options.scene = scene;
        options.inputScript = Script("30 click VibrationToggle\n");
        options.frames = 40;
        ASSERT_EQ(Play(options).status, 0);

        options.inputScript.clear();
        options.frames = std::nullopt;
        options.autoplay = Autoplay(1);
        options.autoplay->style = midges_app::PlayStyle::Careless;
        const Outcome run = Play(options);
        ASSERT_EQ(run.status, 0);
        ASSERT_FALSE(run.Events("gate_applied").empty());
        ASSERT_EQ(run.Events("result").size(), 1u);
        EXPECT_TRUE(Played(run).empty());
    }
}

// The bug game's start screen feels as the midge game's: each switch plays its pattern.
TEST_F(Haptics, EverySwitchOfTheStartScreenPlaysItsPattern) {
    for (const char* scene : kScenes) {
        SCOPED_TRACE(scene);
        midges_app::RunOptions options = Options(1, true);
        options.scene = scene;
        options.inputScript = Script("30 click SoundToggle\n40 click MusicToggle\n50 click ModeSwitch\n");
        options.frames = 60;
        const Outcome run = Play(options);
        ASSERT_EQ(run.status, 0);
        EXPECT_EQ(Played(run), (std::vector<std::pair<int, std::string>>{
                                   {30, "Selection"}, {40, "Selection"}, {50, "Selection"}}));
    }
}

TEST_F(Haptics, TheVibrationToggleSilencesTheNextClickAndHoldsInTheNextRun) {
    for (const char* scene : kScenes) {
        SCOPED_TRACE(scene);
        midges_app::RunOptions options = Options();
        options.scene = scene;
        options.inputScript = Script("30 click SoundToggle\n40 click VibrationToggle\n50 click MusicToggle\n");
        options.frames = 60;
        const Outcome first = Play(options);
        ASSERT_EQ(first.status, 0);
        EXPECT_EQ(Played(first), (std::vector<std::pair<int, std::string>>{{30, "Selection"}}));
        EXPECT_TRUE(Shows(first, "VIBRATION OFF"));
        for (const nlohmann::json& line : first.Events("game_state")) {
            EXPECT_NE(line["state"], "GamePlay") << "a tap on a toggle does not start play";
        }

        options.inputScript = Script("30 click SoundToggle\n40 click VibrationToggle\n");
        const Outcome second = Play(options);
        ASSERT_EQ(second.status, 0);
        EXPECT_TRUE(Shows(second, "VIBRATION OFF")) << "remembered";
        EXPECT_EQ(Played(second), (std::vector<std::pair<int, std::string>>{{40, "Selection"}}))
            << "switched back on, the toggle's own click plays";
    }
}

}  // namespace
}  // namespace app_tests
