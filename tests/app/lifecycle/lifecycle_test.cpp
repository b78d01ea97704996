// The app's lifecycle on the headless host, driven by an input script's focus and key lines as a
// window's or a page's events would drive it: leaving pauses and saves, coming back resumes,
// the back key pauses play and quits elsewhere.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/support/headless.h"

namespace {

using app_tests::HeadlessTest;
using app_tests::Outcome;

constexpr float kFrameTime = 1.0f / 60.0f;

class LifecycleRun : public HeadlessTest {
protected:
    Outcome PlayScript(const std::string& text, int frames) {
        midges_app::RunOptions options = Options(1, true);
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

TEST_F(LifecycleRun, LosingFocusPausesAndSavesAndRegainingItResumes) {
    const Outcome run = PlayScript("40 press 540 480\n41 release 540 480\n80 focus_lost\n140 focus_gained\n", 200);
    ASSERT_EQ(run.status, 0);
    const auto left = run.Events("app_left");
    ASSERT_EQ(left.size(), 1u);
    EXPECT_EQ(left[0]["frame"], 80);
    EXPECT_EQ(left[0]["paused"], true);
    EXPECT_EQ(left[0]["saved"], true);
    const auto returned = run.Events("app_returned");
    ASSERT_EQ(returned.size(), 1u);
    EXPECT_EQ(returned[0]["frame"], 140);
    EXPECT_EQ(returned[0]["resumed"], true);
    EXPECT_EQ(Pauses(run), (std::vector<std::pair<int, bool>>{{80, true}, {140, false}}));
    const auto ended = run.Events("run_ended");
    ASSERT_EQ(ended.size(), 1u);
    EXPECT_NEAR(ended[0]["time"].get<float>(), (200 - 60) * kFrameTime, 1.5f * kFrameTime)
        << "game time stands still while the app is away";
}

TEST_F(LifecycleRun, TheBackKeyPausesPlayUntilPressedAgainOrATouchAndLeavingKeepsThatPause) {
    const Outcome run = PlayScript(
        "40 press 540 480\n41 release 540 480\n"
        "60 key escape\n70 focus_lost\n80 focus_gained\n90 key escape\n"
        "100 key back\n110 press 540 480\n",
        150);
    ASSERT_EQ(run.status, 0);
    std::vector<std::string> actions;
    for (const auto& line : run.Events("back_key")) actions.push_back(line["action"]);
    EXPECT_EQ(actions, (std::vector<std::string>{"pause", "resume", "pause"}));
    const auto left = run.Events("app_left");
    ASSERT_EQ(left.size(), 1u);
    EXPECT_EQ(left[0]["paused"], false) << "already paused by the player";
    EXPECT_EQ(run.Events("app_returned").at(0)["resumed"], false) << "the player's pause holds";
    EXPECT_EQ(Pauses(run), (std::vector<std::pair<int, bool>>{{60, true}, {90, false}, {100, true}, {110, false}}));
    EXPECT_EQ(run.Events("run_ended").at(0)["frames"], 150);
}

TEST_F(LifecycleRun, TheBackKeyOutsidePlayQuits) {
    for (const char* key : {"escape", "back"}) {
        const Outcome run = PlayScript(std::string("30 key ") + key + "\n", 200);
        ASSERT_EQ(run.status, 0) << key;
        const auto back = run.Events("back_key");
        ASSERT_EQ(back.size(), 1u) << key;
        EXPECT_EQ(back[0]["action"], "quit");
        EXPECT_EQ(run.Events("run_ended").at(0)["frames"], 30) << "the run ends after the frame that took the key";
    }
}

}  // namespace
