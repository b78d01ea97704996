// Haptics as a headless run traces them: the start button's and the result buttons' patterns,
// each once a tap, and the start screen's vibration toggle, which silences the very next click
// and is remembered by the next run.

#include <gtest/gtest.h>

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
// vibration toggle's centre stands 250 pixels right of the middle and 210 up from the bottom
// of the 1080 x 1920 screen.
TEST_F(Haptics, AHeldPressOnTheVibrationToggleSwitchesItAndStartsNothing) {
    midges_app::RunOptions options = Options(1, true);
    options.inputScript = Script("30 press 790 210\n33 release 790 210\n");
    options.frames = 60;
    const Outcome run = Play(options);
    ASSERT_EQ(run.status, 0);
    EXPECT_TRUE(Shows(run, "VIBRATION OFF"));
    EXPECT_EQ(PlayStartFrame(run), 0);
}

// The stand-in's finger goes down to start and on a result button, and comes up two frames
// later; each tap plays its button's pattern once, the start's as the finger goes down. The
// bug game's buttons give the same feedback as the midge game's.
TEST_F(Haptics, EachTapPlaysItsButtonsPatternOnce) {
    for (const char* scene : kScenes) {
        SCOPED_TRACE(scene);
        midges_app::RunOptions options = Options();
        options.scene = scene;
        options.autoplay = Autoplay(4);
        options.autoplay->style = midges_app::PlayStyle::Careless;  // wins and losses
        options.frames = std::nullopt;
        const Outcome run = Play(options);
        ASSERT_EQ(run.status, 0);
        std::vector<std::pair<int, std::string>> expected;
        for (const nlohmann::json& tap : run.Events("autoplay_tap")) {
            if (tap["target"] == "start") expected.emplace_back(tap["frame"].get<int>() + 1, "LightImpact");
            if (tap["target"] == "ContinueButton") expected.emplace_back(tap["frame"].get<int>() + 2, "Success");
            if (tap["target"] == "RestartButton") expected.emplace_back(tap["frame"].get<int>() + 2, "MediumImpact");
        }
        ASSERT_GE(expected.size(), 2u);
        EXPECT_EQ(Played(run), expected);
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
