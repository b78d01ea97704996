// The app's lifecycle on the headless host, driven by an input script's focus and key lines as a
// window's or a page's events would drive it: leaving pauses and saves, and during play shows
// the pause screen, which holds when the app comes back; the back key pauses and resumes play,
// and anywhere else asks before quitting.

#include <gtest/gtest.h>

#include <string>
#include <tuple>
#include <vector>

#include "app/support/headless.h"

namespace {

using app_tests::HeadlessTest;
using app_tests::Outcome;

constexpr float kFrameTime = 1.0f / 60.0f;

// The midge game, reached through the boot, and the bug game.
constexpr const char* kScenes[] = {"InitScene", "BugGame"};

class LifecycleRun : public HeadlessTest {
protected:
    Outcome PlayScript(const std::string& text, int frames, const char* scene = "InitScene") {
        midges_app::RunOptions options = Options(1, true);
        options.scene = scene;
        options.frames = frames;
        options.inputScript = Script(text);
        return Play(options);
    }
};

// The frames of the `pause_changed` lines, and whether each paused.
std::vector<std::pair<int, bool>> Pauses(const Outcome& run) {
    std::vector<std::pair<int, bool>> pauses;
    for (const auto& line : run.Events("pause_changed")) pauses.emplace_back(line["frame"], line["paused"]);
    return pauses;
}

using Screen = std::tuple<int, std::string, bool>;
// (frame, screen, shown) of each `pause_screen` line.
std::vector<Screen> Screens(const Outcome& run) {
    std::vector<Screen> screens;
    for (const auto& line : run.Events("pause_screen")) screens.emplace_back(line["frame"], line["screen"], line["shown"]);
    return screens;
}

std::vector<std::string> BackActions(const Outcome& run) {
    std::vector<std::string> actions;
    for (const auto& line : run.Events("back_key")) actions.push_back(line["action"]);
    return actions;
}

int PlayStartFrame(const Outcome& run) {
    for (const auto& line : run.Events("game_state")) {
        if (line["state"] == "GamePlay") return line["frame"];
    }
    return 0;
}

TEST_F(LifecycleRun, OnTheStartScreenLeavingPausesAndSavesAndComingBackResumes) {
    const Outcome run = PlayScript("40 focus_lost\n100 focus_gained\n", 200);
    ASSERT_EQ(run.status, 0);
    const auto left = run.Events("app_left");
    ASSERT_EQ(left.size(), 1u);
    EXPECT_EQ(left[0]["frame"], 40);
    EXPECT_EQ(left[0]["paused"], true);
    EXPECT_EQ(left[0]["saved"], true);
    const auto returned = run.Events("app_returned");
    ASSERT_EQ(returned.size(), 1u);
    EXPECT_EQ(returned[0]["frame"], 100);
    EXPECT_EQ(returned[0]["resumed"], true);
    EXPECT_EQ(Pauses(run), (std::vector<std::pair<int, bool>>{{40, true}, {100, false}}));
    EXPECT_TRUE(Screens(run).empty()) << "nothing to pause on the start screen";
    EXPECT_NEAR(run.Events("run_ended").at(0)["time"].get<float>(), (200 - 60) * kFrameTime, 1.5f * kFrameTime)
        << "game time stands still while the app is away";
}

// Coming back finds the pause screen, not a game running on: a touch on the track leaves it up,
// RESUME ends it.
TEST_F(LifecycleRun, InPlayLeavingShowsThePauseScreenAndSavesAndComingBackKeepsIt) {
    for (const char* scene : kScenes) {
        SCOPED_TRACE(scene);
        const Outcome run = PlayScript(
            "30 click StartButton\n80 focus_lost\n140 focus_gained\n160 press 270 480\n161 release 270 480\n"
            "200 click ResumeButton\n",
            260, scene);
        ASSERT_EQ(run.status, 0);
        EXPECT_EQ(PlayStartFrame(run), 30);
        const auto left = run.Events("app_left");
        ASSERT_EQ(left.size(), 1u);
        EXPECT_EQ(left[0]["paused"], true);
        EXPECT_EQ(left[0]["saved"], true);
        EXPECT_EQ(run.Events("app_returned").at(0)["resumed"], false) << "the pause screen holds";
        EXPECT_EQ(Screens(run), (std::vector<Screen>{{80, "paused", true}, {200, "paused", false}}));
        EXPECT_EQ(Pauses(run), (std::vector<std::pair<int, bool>>{{80, true}, {200, false}}));
        EXPECT_NEAR(run.Events("run_ended").at(0)["time"].get<float>(), (260 - 120) * kFrameTime, 1.5f * kFrameTime);
    }
}

TEST_F(LifecycleRun, InPlayTheBackKeyShowsThePauseScreenAndAgainEndsIt) {
    for (const char* scene : kScenes) {
        SCOPED_TRACE(scene);
        const Outcome run = PlayScript(
            "30 click StartButton\n60 key escape\n70 focus_lost\n80 focus_gained\n90 key escape\n"
            "100 key back\n110 press 270 480\n111 release 270 480\n130 click ResumeButton\n",
            150, scene);
        ASSERT_EQ(run.status, 0);
        EXPECT_EQ(BackActions(run), (std::vector<std::string>{"pause", "resume", "pause"}));
        EXPECT_EQ(run.Events("app_left").at(0)["paused"], false) << "already paused by the player";
        EXPECT_EQ(run.Events("app_returned").at(0)["resumed"], false);
        EXPECT_EQ(Screens(run), (std::vector<Screen>{{60, "paused", true}, {90, "paused", false},
                                                     {100, "paused", true}, {130, "paused", false}}));
        EXPECT_EQ(Pauses(run), (std::vector<std::pair<int, bool>>{{60, true}, {90, false}, {100, true}, {130, false}}));
        EXPECT_EQ(run.Events("run_ended").at(0)["frames"], 150);
    }
}

// Outside play the back key asks first, and the game holds still while it asks: a tap on the
// screen starts nothing. A second back key or QUIT quits after the frame that took it; CANCEL
// goes back to the start screen.
TEST_F(LifecycleRun, OutsidePlayTheBackKeyAsksBeforeQuitting) {
    struct Case {
        const char* name;
        const char* script;
        std::vector<std::string> actions;
        int frames;  // of the run: where it quit, else all 150
    };
    const Case cases[] = {
        {"a second escape", "30 key escape\n45 press 270 300\n46 release 270 300\n60 key escape\n", {"ask_quit", "quit"}, 60},
        {"back, then QUIT", "30 key back\n45 press 270 300\n46 release 270 300\n60 click QuitButton\n", {"ask_quit"}, 60},
        {"CANCEL", "30 key escape\n45 press 270 300\n46 release 270 300\n60 click CancelQuitButton\n90 click StartButton\n",
         {"ask_quit"}, 150},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Outcome run = PlayScript(c.script, 150);
        ASSERT_EQ(run.status, 0);
        EXPECT_EQ(BackActions(run), c.actions);
        EXPECT_EQ(run.Events("run_ended").at(0)["frames"], c.frames);
        const std::vector<Screen> screens = Screens(run);
        ASSERT_FALSE(screens.empty());
        EXPECT_EQ(screens[0], Screen(30, "quit", true));
        EXPECT_EQ(PlayStartFrame(run), c.frames == 150 ? 90 : 0) << "no tap started play while it asked";
    }
}

}  // namespace
