/*
 * Plays headless games from input scripts and judges them by exit status and traced events.
 * TapAndDrag writes the script text; PlayScript saves it and runs it with a fixed seed on fresh
 * saved data, so the same script should give the same run. The reload test builds on that: it
 * learns from a first run when the attempt ends, then aims a click at that moment in a second.
 */
#include <fmt/format.h>
#include <gtest/gtest.h>

#include <string>

#include "app/support/headless.h"

namespace {

using app_tests::HeadlessTest;
using app_tests::Outcome;

constexpr int kPressFrame = 40;

// Presses in the middle low on the screen and drags `step` pixels a frame for 30 frames.
std::string TapAndDrag(int step) {
    // With a step of 10 the press is at x 540 on frame 40 and the moves go from 550 on frame 41 to
    // 840 on frame 70; with -10 they end at 240. No release follows, so the press stays held.
    std::string script = fmt::format("{} press 540 480\n", kPressFrame);
    for (int i = 1; i <= 30; ++i) script += fmt::format("{} move {} 480\n", kPressFrame + i, 540 + step * i);
    return script;
}

class ScriptedRun : public HeadlessTest {
protected:
    Outcome PlayScript(const std::string& text, int frames) {
        // Fresh data keeps progress saved by one run from changing the level of the next run in
        // the same test.
        midges_app::RunOptions options = Options(1, true);
        options.frames = frames;
        options.inputScript = Script(text);
        return Play(options);
    }
};

TEST_F(ScriptedRun, TheTapStartsPlayAndTheDragSteersTheSwarmIntoTheGateOnThatSide) {
    struct Case {
        int step;
        const char* gate;
    };
    for (const Case c : {Case{10, "Gate0R"}, Case{-10, "Gate0L"}}) {
        const Outcome run = PlayScript(TapAndDrag(c.step), 400);
        ASSERT_EQ(run.status, 0);
        // One press and 30 moves.
        EXPECT_EQ(run.Events("script_input").size(), 31u);
        const auto states = run.Events("game_state");
        ASSERT_FALSE(states.empty());
        EXPECT_EQ(states.back()["state"], "GamePlay");
        // Play must begin in the very frame of the press.
        EXPECT_EQ(states.back()["frame"], kPressFrame);
        const auto gates = run.Events("gate_applied");
        ASSERT_FALSE(gates.empty()) << "the swarm met no gate";
        EXPECT_EQ(gates.front()["gate"], c.gate) << "step " << c.step;
    }
}

TEST_F(ScriptedRun, AClickOnTheResultButtonByNameReloadsTheGame) {
    const std::string drag = TapAndDrag(10);
    const Outcome first = PlayScript(drag, 3000);
    const auto results = first.Events("result");
    ASSERT_EQ(results.size(), 1u) << "the attempt did not end within 3000 frames";
    const int resultFrame = results[0]["frame"];
    const char* button = results[0]["win"] ? "ContinueButton" : "RestartButton";

    // The drag is repeated unchanged so that the result comes at the same frame again. The unknown
    // button is clicked on frame 71, right after the last move, because frames must not decrease;
    // the real one 60 frames after the result, with 60 more left for the reload.
    const Outcome second = PlayScript(fmt::format("{}{} click NoSuchButton\n{} click {}\n", drag,
                                                  kPressFrame + 31, resultFrame + 60, button),
                                      resultFrame + 120);
    ASSERT_EQ(second.status, 0);
    // One level from the start and one from the reload.
    EXPECT_EQ(second.Events("level_built").size(), 2u);
    const auto clicks = second.Events("script_input");
    ASSERT_FALSE(clicks.empty());
    EXPECT_EQ(clicks.back().value("kind", ""), "click");
    EXPECT_EQ(clicks.back().value("button", ""), button);
    // A click on an unknown name costs a warning in the log, not the run, which still ended with
    // status 0.
    bool warned = false;
    for (const auto& line : second.Events("log")) {
        warned |= line.value("level", "") == "warning" &&
                  line.value("text", "").find("no button named 'NoSuchButton'") != std::string::npos;
    }
    EXPECT_TRUE(warned);
}

TEST_F(ScriptedRun, AMalformedScriptStopsTheRunWithStatusTwo) {
    const Outcome run = PlayScript("10 press 1 2\n11 drag 3 4\n", 100);
    EXPECT_EQ(run.status, 2);
    const auto failed = run.Events("run_failed");
    ASSERT_EQ(failed.size(), 1u);
    EXPECT_NE(failed[0].value("error", "").find("line 2, field 'event'"), std::string::npos);
}

}  // namespace
