/*
 * Lets the automatic player run whole attempts headless and judges them by the traced events, the
 * printed report and the exit status. Attempts varies the number of attempts, the seed and the
 * time limit, and relies on the data directory lasting between two plays of one test to see
 * progress carried over. FixedStrategies instead holds the seed and varies the play style. Both
 * clear the frame count, so that the attempts decide how long a run lasts.
 */
#include <fmt/format.h>
#include <gtest/gtest.h>

#include <cstdio>
#include <sstream>
#include <string>

#include "app/support/headless.h"

namespace {

using app_tests::HeadlessTest;
using app_tests::Outcome;

class Attempts : public HeadlessTest {
protected:
    Outcome Autoplay(int attempts, uint64_t seed = 1, float timeLimit = 180.0f) {
        midges_app::RunOptions options = Options(seed);
        options.frames.reset();
        // The base must be named, because this class's own Autoplay hides the inherited one.
        options.autoplay = HeadlessTest::Autoplay(attempts, seed);
        options.autoplay->timeLimitSeconds = timeLimit;
        return Play(options);
    }
};

// A closing newline adds no empty entry: "a\nb\n" gives two lines, so the size is the number of
// report lines.
std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

TEST_F(Attempts, TwelveAttemptsOfSeedOneWinTheFirstLevelAndTraceEveryKindOfGameEvent) {
    const Outcome run = Autoplay(12);
    ASSERT_EQ(run.status, 0);
    const auto ended = run.Events("attempt_ended");
    ASSERT_EQ(ended.size(), 12u);
    EXPECT_EQ(ended[0]["level"], 1);
    EXPECT_EQ(ended[0]["result"], "won");
    EXPECT_EQ(Lines(run.report).size(), 12u);
    const auto kinds = run.Kinds();
    for (const char* kind : {"game_state", "swarm_count", "gate_applied", "block_contact", "block_bite",
                             "label", "obstacle_bounds", "analytics", "log", "pref_write", "result",
                             "attempt_started", "autoplay_decision", "autoplay_tap"}) {
        EXPECT_TRUE(kinds.contains(kind)) << kind;
    }
    // Each attempt after the first was reached through the result screen's button.
    const auto taps = run.Events("autoplay_tap");
    // Comparisons add 0 or 1. Twelve attempts have eleven passages between them, and whichever
    // result button was tapped counts.
    int resultTaps = 0;
    for (const auto& tap : taps) resultTaps += tap["target"] != "start";
    EXPECT_EQ(resultTaps, 11);
}

TEST_F(Attempts, ASecondRunOnTheSameDataContinuesWhereTheFirstStopped) {
    // Both plays of this test use one data directory, which is how the second can know of the
    // first.
    const Outcome first = Autoplay(2);
    ASSERT_EQ(first.status, 0);
    const std::vector<std::string> lines = Lines(first.report);
    ASSERT_EQ(lines.size(), 2u);
    for (std::size_t i = 0; i < lines.size(); ++i) {
        int attempt = 0, level = 0, templateIndex = 0, swarm = 0;
        char result[16] = {};
        double seconds = 0.0;
        // The width 15 leaves room for the terminator in the 16 bytes of result. Six conversions
        // only prove that the fields were read: sscanf reports nothing about the text after the
        // last one.
        ASSERT_EQ(
            std::sscanf(lines[i].c_str(), "attempt %d: level %d, template %d, %15[a-z], swarm %d, %lf s",
                        &attempt, &level, &templateIndex, result, &swarm, &seconds),
            6)
            << lines[i];
        EXPECT_EQ(attempt, static_cast<int>(i) + 1);
        EXPECT_TRUE(std::string(result) == "won" || std::string(result) == "lost") << lines[i];
        // Building the line again from its parsed fields catches what sscanf lets pass, such as a
        // missing " s" or seconds without exactly two decimals.
        EXPECT_EQ(lines[i], fmt::format("attempt {}: level {}, template {}, {}, swarm {}, {:.2f} s", attempt,
                                        level, templateIndex, result, swarm, seconds));
    }
    const auto last = first.Events("attempt_ended").back();
    // A win moves on and a loss repeats: after level 1 won the next is 2, after level 1 lost it is
    // 1 again.
    const int next = last["level"].get<int>() + (last["result"] == "won" ? 1 : 0);

    // Another seed shows that the level comes from the stored progress and not from the seed. The
    // attempt number is not stored, so it starts at 1 again.
    const Outcome second = Autoplay(1, 2);
    const auto started = second.Events("attempt_started");
    ASSERT_EQ(started.size(), 1u);
    EXPECT_EQ(started[0]["level"], next);
    EXPECT_EQ(started[0]["attempt"], 1);
}

TEST_F(Attempts, AnAttemptPastTheTimeLimitIsReportedAndTheRunGoesOn) {
    const Outcome run = Autoplay(2, 1, 3.0f);
    ASSERT_EQ(run.status, 0);
    const auto ended = run.Events("attempt_ended");
    ASSERT_EQ(ended.size(), 2u);
    for (const auto& attempt : ended) {
        EXPECT_EQ(attempt["result"], "timeout");
        // The attempt ends on a frame, not exactly at the limit, hence the tolerance of 0.1 s.
        EXPECT_NEAR(attempt["seconds"].get<double>(), 3.0, 0.1);
    }
    // One build for each attempt: the one that timed out does not leave its level to the next.
    EXPECT_EQ(run.Events("level_built").size(), 2u);
    // A timeout is no win, so the second attempt is still on level 1. The swarm's size is left
    // open.
    EXPECT_NE(run.report.find("attempt 2: level 1, template 0, timeout, swarm "), std::string::npos)
        << run.report;
}

}  // namespace

namespace {

// The fixed strategies that the levels are measured against.
class FixedStrategies : public HeadlessTest {
protected:
    Outcome PlayAs(midges_app::PlayStyle style) {
        // Fresh data for each style, so that none starts from the progress of the style before it.
        midges_app::RunOptions options = Options(1, true);
        options.frames.reset();
        options.autoplay = HeadlessTest::Autoplay(2, 1);
        options.autoplay->style = style;
        return Play(options);
    }
};

TEST_F(FixedStrategies, TheSidePlayersTakeOnlyTheGatesOfTheirSideAndTheIdlePlayerTapsOnce) {
    struct Case {
        midges_app::PlayStyle style;
        char side;  // the last letter of every gate taken, or 0 for any
    };
    for (const Case& c : {Case{midges_app::PlayStyle::KeepLeft, 'L'}, Case{midges_app::PlayStyle::KeepRight, 'R'},
                          Case{midges_app::PlayStyle::Idle, 0}}) {
        const Outcome run = PlayAs(c.style);
        ASSERT_EQ(run.status, 0);
        ASSERT_EQ(run.Events("attempt_ended").size(), 2u);
        const auto gates = run.Events("gate_applied");
        // Without this the loop over the gates would pass for a run that met none.
        ASSERT_FALSE(gates.empty());
        for (const auto& gate : gates) {
            if (c.side != 0) {
                EXPECT_EQ(gate["gate"].get<std::string>().back(), c.side);
            }
        }
        int starts = 0;
        for (const auto& tap : run.Events("autoplay_tap")) starts += tap["target"] == "start";
        // One start tap for each of the two attempts, whatever the style.
        EXPECT_EQ(starts, 2);
        // The idle player still passes gates, but no steering decision may be traced for it.
        if (c.style == midges_app::PlayStyle::Idle) {
            EXPECT_TRUE(run.Events("autoplay_decision").empty());
        }
    }
}

}  // namespace
