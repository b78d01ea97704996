// The pause screen as a headless run traces it, in both game modes: what pauses play, what the
// finger does while it shows, and the ways out of it.

#include <fmt/format.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/support/headless.h"

namespace {

using app_tests::HeadlessTest;
using app_tests::Outcome;

// The midge game, reached through the boot, and the bug game.
constexpr const char* kScenes[] = {"InitScene", "BugGame"};

constexpr int kStartFrame = 30;
constexpr int kPauseFrame = 60;
constexpr int kResumeFrame = 130;

// A drag of `step` pixels a frame for 30 frames across the 540 x 960 screen, from the frame
// after `from`.
std::string Drag(int from, int step) {
    std::string script = fmt::format("{} press 270 480\n", from);
    for (int i = 1; i <= 30; ++i) script += fmt::format("{} move {} 480\n", from + i, 270 + step * i);
    return script + fmt::format("{} release {} 480\n", from + 31, 270 + step * 30);
}

class PauseScreen : public HeadlessTest {
protected:
    Outcome PlayScript(const char* scene, const std::string& text, int frames) {
        midges_app::RunOptions options = Options(1, true);
        options.scene = scene;
        options.frames = frames;
        options.inputScript = Script(text);
        return Play(options);
    }

    // The lines of what happened in the game: gates, blocks, counts, results.
    static std::vector<nlohmann::json> GameEvents(const Outcome& run) {
        std::vector<nlohmann::json> events;
        for (const nlohmann::json& line : run.trace) {
            const std::string event = line.value("event", "");
            if (event == "gate_applied" || event == "block_contact" || event == "block_bite" ||
                event == "swarm_count" || event == "bug_count" || event == "result") {
                events.push_back(line);
            }
        }
        return events;
    }
    // (frame, screen, shown) of each pause_screen line.
    static std::vector<std::tuple<int, std::string, bool>> Screens(const Outcome& run) {
        std::vector<std::tuple<int, std::string, bool>> screens;
        for (const nlohmann::json& line : run.Events("pause_screen")) screens.emplace_back(line["frame"], line["screen"], line["shown"]);
        return screens;
    }
    static std::vector<std::pair<int, bool>> Pauses(const Outcome& run) {
        std::vector<std::pair<int, bool>> pauses;
        for (const nlohmann::json& line : run.Events("pause_changed")) pauses.emplace_back(line["frame"], line["paused"]);
        return pauses;
    }
};

// Paused, the game stands still and a drag steers nothing: the same run, dragged either way
// while paused, meets the same gates and blocks in the same frames, each one the pause's length
// later than in a run without a pause.
TEST_F(PauseScreen, ThePauseButtonHoldsTheGameStillAndTheFingerSteersNothingUntilResume) {
    for (const char* scene : kScenes) {
        SCOPED_TRACE(scene);
        const std::string start = fmt::format("{} click StartButton\n", kStartFrame);
        const std::string pause = fmt::format("{} click PauseButton\n", kPauseFrame);
        const std::string resume = fmt::format("{} click ResumeButton\n", kResumeFrame);
        constexpr int kFrames = 900;
        const Outcome right = PlayScript(scene, start + pause + Drag(kPauseFrame + 10, 10) + resume, kFrames);
        const Outcome left = PlayScript(scene, start + pause + Drag(kPauseFrame + 10, -10) + resume, kFrames);
        const Outcome unpaused = PlayScript(scene, start, kFrames - (kResumeFrame - kPauseFrame));
        ASSERT_EQ(right.status, 0);

        using Screen = std::tuple<int, std::string, bool>;
        EXPECT_EQ(Screens(right), (std::vector<Screen>{{kPauseFrame, "paused", true}, {kResumeFrame, "paused", false}}));
        EXPECT_EQ(Pauses(right), (std::vector<std::pair<int, bool>>{{kPauseFrame, true}, {kResumeFrame, false}}));

        const std::vector<nlohmann::json> events = GameEvents(right);
        EXPECT_EQ(events, GameEvents(left)) << "the drag while paused steered the swarm";
        std::vector<nlohmann::json> shifted = GameEvents(unpaused);
        for (nlohmann::json& line : shifted) {
            if (line["frame"].get<int>() > kPauseFrame) line["frame"] = line["frame"].get<int>() + (kResumeFrame - kPauseFrame);
        }
        ASSERT_GT(events.size(), 2u);
        EXPECT_EQ(events, shifted) << "the game went on from where it stopped";
    }
}

// RESTART ends the pause before the scene loads again, so the next attempt plays at full speed.
TEST_F(PauseScreen, RestartPlaysTheLevelAgainFromItsStart) {
    for (const char* scene : kScenes) {
        SCOPED_TRACE(scene);
        const Outcome run = PlayScript(scene,
                                       fmt::format("{} click StartButton\n{} click PauseButton\n"
                                                   "100 click RestartLevelButton\n140 click StartButton\n",
                                                   kStartFrame, kPauseFrame),
                                       400);
        ASSERT_EQ(run.status, 0);
        EXPECT_EQ(Pauses(run), (std::vector<std::pair<int, bool>>{{kPauseFrame, true}, {100, false}}));
        const auto built = run.Events("level_built");
        ASSERT_EQ(built.size(), 2u);
        EXPECT_EQ(built[0]["index"], built[1]["index"]) << "the same level";
        EXPECT_TRUE(run.Events("result").empty());
        const auto states = run.Events("game_state");
        ASSERT_FALSE(states.empty());
        EXPECT_EQ(states.back()["state"], "GamePlay");
        EXPECT_EQ(states.back()["frame"], 140);
        EXPECT_FALSE(run.Events("gate_applied").empty()) << "the new attempt runs";
    }
}

// The pause screen's switches work as the start screen's, and the start screen shows their
// state when the next attempt begins.
TEST_F(PauseScreen, ItsTogglesSwitchSoundMusicAndVibration) {
    const Outcome run = PlayScript("InitScene",
                                   fmt::format("{} click StartButton\n{} click PauseButton\n"
                                               "80 click PauseSoundToggle\n90 click PauseMusicToggle\n"
                                               "100 click PauseVibrationToggle\n110 click RestartLevelButton\n",
                                               kStartFrame, kPauseFrame),
                                   200);
    ASSERT_EQ(run.status, 0);
    std::vector<std::string> labels;
    for (const nlohmann::json& line : run.Events("label")) {
        if (line["frame"].get<int>() >= 80) labels.push_back(line["object"].get<std::string>() + " " + line["text"].get<std::string>());
    }
    for (const char* shown : {"PauseSoundLabel SOUND OFF", "PauseMusicLabel MUSIC OFF", "PauseVibrationLabel VIBRATION OFF",
                              "SoundLabel SOUND OFF", "MusicLabel MUSIC OFF", "VibrationLabel VIBRATION OFF"}) {
        EXPECT_NE(std::find(labels.begin(), labels.end(), shown), labels.end()) << shown;
    }
    for (const nlohmann::json& line : run.Events("haptic")) {
        EXPECT_LT(line["frame"].get<int>(), 100) << "vibration is off from its click on";
    }
}

}  // namespace
