// Haptics as a headless run traces them: the result buttons' patterns, and the start screen's
// vibration toggle, which silences the very next click and is remembered by the next run.
// The start tap plays nothing: the press starts play and hides the start button before the
// release could click it.

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "app/support/headless.h"

namespace app_tests {
namespace {

class Haptics : public HeadlessTest {
protected:
    // (frame, pattern) of every haptic played.
    static std::vector<std::pair<int, std::string>> Played(const Outcome& run) {
        std::vector<std::pair<int, std::string>> played;
        for (const nlohmann::json& line : run.Events("haptic")) played.emplace_back(line["frame"], line["pattern"]);
        return played;
    }
    static bool Shows(const Outcome& run, const std::string& text) {
        for (const nlohmann::json& line : run.Events("label")) {
            if (line["text"] == text) return true;
        }
        return false;
    }
};

// The stand-in's finger goes down on a result button and comes up two frames later: the click.
TEST_F(Haptics, EachResultButtonPlaysItsPatternOnce) {
    midges_app::RunOptions options = Options();
    options.autoplay = Autoplay(4);
    options.autoplay->style = midges_app::PlayStyle::Careless;  // wins and losses
    options.frames = std::nullopt;
    const Outcome run = Play(options);
    ASSERT_EQ(run.status, 0);
    std::vector<std::pair<int, std::string>> expected;
    for (const nlohmann::json& tap : run.Events("autoplay_tap")) {
        if (tap["target"] == "ContinueButton") expected.emplace_back(tap["frame"].get<int>() + 2, "Success");
        if (tap["target"] == "RestartButton") expected.emplace_back(tap["frame"].get<int>() + 2, "MediumImpact");
    }
    ASSERT_GE(expected.size(), 2u);
    EXPECT_EQ(Played(run), expected);
}

TEST_F(Haptics, TheVibrationToggleSilencesTheNextClickAndHoldsInTheNextRun) {
    midges_app::RunOptions options = Options();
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

}  // namespace
}  // namespace app_tests
