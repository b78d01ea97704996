/*
 * Plays attempts from the start through win or loss to the next load, and checks state, panels,
 * stored progress and reported events at each step. Two preference keys carry the progress:
 * LevelIndex picks the template to build, and LevelCounter, plus one, is the number shown and
 * reported. A test calls StartAttempt, then StartPlay, then GameOver; keys that it wants to preset
 * must be written before StartAttempt.
 */
#include <gtest/gtest.h>

#include <optional>
#include <utility>

#include "analytics/sdk/analytics_sdk.h"
#include "backends/disk/disk_data_store.h"
#include "engine/core/log.h"
#include "engine/prefs/preference_store.h"
#include "engine/runtime/preferences.h"
#include "game/support/game_scene_test.h"

namespace game_tests {
namespace {

using midges::GameState;
using midges::UIPanels;

class GameFlow : public GameSceneTest {
protected:
    bool PanelActive(UIPanels panel) { return Hud().Panel(panel)->ActiveSelf(); }
    // The default -99 marks a key that was never written, since it can't be mistaken for real
    // progress.
    int32_t StoredIndex() { return engine::Preferences::GetInt("LevelIndex", -99); }
    int32_t StoredCounter() { return engine::Preferences::GetInt("LevelCounter", -99); }
    // Joins status and level into texts such as "start level_1", in the order sent, and skips
    // events of other kinds.
    std::vector<std::string> ProgressionEvents() {
        std::vector<std::string> events;
        for (const auto& event : midges::AnalyticsSdk::SentEvents()) {
            if (event["kind"] == "progression") {
                events.push_back(event["status"].get<std::string>() + " " +
                                 event["progression01"].get<std::string>());
            }
        }
        return events;
    }
    // Plays the current attempt to its end, then reloads the scene through the result screen's
    // callback target and runs the new attempt's first frame.
    void PlayAndReload(bool win) {
        // Needs an attempt that is waiting for its tap, which is also the state it leaves behind,
        // so calls can follow each other.
        StartPlay();
        Game().GameOver(win);
        Game().RestartScene();
        Frames(2);
    }
};

TEST_F(GameFlow, FirstRunWithAnEmptyStoreBuildsLevelZeroAndShowsOne) {
    StartAttempt();
    EXPECT_EQ(Game().GameState(), GameState::TapToStart);
    ASSERT_NE(Game().Level(), nullptr);
    EXPECT_EQ(Game().Level()->Name(), "TestLevel0");
    EXPECT_EQ(Hud().LevelText(), "1");
    EXPECT_TRUE(PanelActive(UIPanels::TapToStart));
    EXPECT_FALSE(PanelActive(UIPanels::GamePanel));

    StartPlay();
    EXPECT_FALSE(PanelActive(UIPanels::TapToStart));
    EXPECT_TRUE(PanelActive(UIPanels::GamePanel));
    EXPECT_EQ(ProgressionEvents(), (std::vector<std::string>{"start level_1"}));
    EXPECT_FALSE(engine::Preferences::HasKey("LevelIndex")) << "starting stores nothing";
}

TEST_F(GameFlow, AfterThreeWinsOfThreeLevelsTheFourthAttemptBuildsLevelZeroAndShowsFour) {
    StartAttempt();
    PlayAndReload(true);
    EXPECT_EQ(Game().Level()->Name(), "TestLevel1");
    EXPECT_EQ(Hud().LevelText(), "2");
    PlayAndReload(true);
    EXPECT_EQ(Game().Level()->Name(), "TestLevel2");

    NextRun();  // the progress survives the process
    StartAttempt();
    EXPECT_EQ(Game().Level()->Name(), "TestLevel2");
    EXPECT_EQ(Hud().LevelText(), "3");
    PlayAndReload(true);
    // The third win takes the index from 2 to 3, past the last of three levels, so it wraps to 0.
    // The counter doesn't wrap: it reaches 3 and the screen shows 4.
    EXPECT_EQ(StoredIndex(), 0);
    EXPECT_EQ(StoredCounter(), 3);
    EXPECT_EQ(Game().Level()->Name(), "TestLevel0");
    EXPECT_EQ(Hud().LevelText(), "4");
}

TEST_F(GameFlow, AWinReportsTheNumberShownThenAdvancesBothKeys) {
    StartAttempt();
    StartPlay();
    Game().GameOver(true);
    EXPECT_EQ(Game().GameState(), GameState::GameOver);
    EXPECT_TRUE(PanelActive(UIPanels::WinPanel));
    EXPECT_FALSE(PanelActive(UIPanels::GamePanel));
    EXPECT_FALSE(PanelActive(UIPanels::LosePanel));
    // The complete event carries the number of the level just played, 1, although the stored
    // counter already stands at 1 and the next attempt would show 2.
    EXPECT_EQ(ProgressionEvents(), (std::vector<std::string>{"start level_1", "complete level_1"}));
    EXPECT_EQ(StoredIndex(), 1);
    EXPECT_EQ(StoredCounter(), 1);
    const auto results = TraceEvents("result");
    ASSERT_EQ(results.size(), 1u);
    EXPECT_EQ(results[0]["win"], true);
    EXPECT_EQ(results[0]["level"], 1);
}

// Reads the progress from the disk, as a process killed at that moment would leave it, when the
// analytics manager sends the complete event.
class DiskAtCompleteEvent final : public engine::LogSink {
public:
    explicit DiskAtCompleteEvent(const std::filesystem::path& dataDirectory) : _disk(dataDirectory) {}
    void Write(engine::LogLevel, std::string_view text) override {
        // Other log lines are passed over, so seen changes only when the complete event is logged.
        if (text.find("LevelComplete") == std::string_view::npos) return;
        // A new store is built for each read so that the values come from disk and not from the
        // preferences held in memory.
        const engine::PreferenceStore onDisk(_disk);
        // Missing keys read as -1, which can't equal the expected 1 and 1.
        seen = {onDisk.GetInt("LevelIndex", -1), onDisk.GetInt("LevelCounter", -1)};
    }
    // Stays empty if the event never arrives; an empty optional doesn't equal the expected pair,
    // so the test then fails too.
    std::optional<std::pair<int32_t, int32_t>> seen;

private:
    backend::DiskDataStore _disk;
};

TEST_F(GameFlow, AWinIsOnDiskBeforeTheCompleteEventIsSent) {
    StartAttempt();
    StartPlay();
    DiskAtCompleteEvent disk(DataDirectory());
    // The log gets a pointer to a local object, so the sink has to be removed before the test
    // returns.
    engine::Log::AddSink(&disk);
    Game().GameOver(true);
    engine::Log::RemoveSink(&disk);
    EXPECT_EQ(disk.seen, std::make_pair(1, 1));
}

TEST_F(GameFlow, ALossReportsTheSameNumberAndStoresNothing) {
    // Index and counter are set apart on purpose: the level built is TestLevel1, while the number
    // shown and reported is 6 + 1 = 7.
    engine::Preferences::SetInt("LevelIndex", 1);
    engine::Preferences::SetInt("LevelCounter", 6);
    StartAttempt();
    StartPlay();
    Game().GameOver(false);
    EXPECT_TRUE(PanelActive(UIPanels::LosePanel));
    EXPECT_FALSE(PanelActive(UIPanels::WinPanel));
    EXPECT_EQ(ProgressionEvents(), (std::vector<std::string>{"start level_7", "fail level_7"}));
    EXPECT_EQ(StoredIndex(), 1);
    EXPECT_EQ(StoredCounter(), 6);
    Game().RestartScene();
    Frames(2);
    EXPECT_EQ(Game().Level()->Name(), "TestLevel1") << "the same level again";
    EXPECT_EQ(Hud().LevelText(), "7");
}

struct SecondResultCase {
    bool first;
    bool second;
};

class SecondGameOver : public GameFlow, public testing::WithParamInterface<SecondResultCase> {};

// The first result of an attempt holds: a second one must neither advance the level again
// nor report a won level as failed.
TEST_P(SecondGameOver, IsIgnoredWithAWarning) {
    const SecondResultCase c = GetParam();
    StartAttempt();
    StartPlay();
    Game().GameOver(c.first);
    const auto eventsAfterFirst = ProgressionEvents();
    const bool winPanel = PanelActive(UIPanels::WinPanel);
    const bool losePanel = PanelActive(UIPanels::LosePanel);
    // Drops what the first result logged, so the warnings counted below come from the second one.
    log.Clear();

    Game().GameOver(c.second);
    // Asks for the same end by the other route, directly through the state. Each of the two calls
    // warns once, which makes the 2 below.
    Game().SetGameState(GameState::GameOver);
    EXPECT_EQ(ProgressionEvents(), eventsAfterFirst);
    EXPECT_EQ(PanelActive(UIPanels::WinPanel), winPanel);
    EXPECT_EQ(PanelActive(UIPanels::LosePanel), losePanel);
    EXPECT_EQ(Game().IsWin(), c.first);
    // After a first loss both keys are still unwritten and read as -99. After a first win they
    // stay at 1, even if a second win follows.
    EXPECT_EQ(StoredIndex(), c.first ? 1 : -99);
    EXPECT_EQ(StoredCounter(), c.first ? 1 : -99);
    EXPECT_EQ(log.Count(engine::LogLevel::Warning), 2);
    EXPECT_TRUE(log.Contains("a second GameOver is ignored"));
    EXPECT_EQ(TraceEvents("result").size(), 1u);
}

// All four pairs of win and loss, so neither order can change the first result.
INSTANTIATE_TEST_SUITE_P(GameFlow, SecondGameOver,
                         testing::Values(SecondResultCase{true, true}, SecondResultCase{true, false},
                                         SecondResultCase{false, true}, SecondResultCase{false, false}));

// A stored index, the name of the level built from it, the index stored once the attempt has
// started, and whether a warning is logged.
struct StoredIndexCase {
    int32_t stored;
    const char* built;
    int32_t storedAfter;
    bool warns;
};

class StoredLevelIndex : public GameFlow, public testing::WithParamInterface<StoredIndexCase> {};

TEST_P(StoredLevelIndex, IsBroughtIntoRangeOfTheLevelList) {
    const StoredIndexCase c = GetParam();
    engine::Preferences::SetInt("LevelIndex", c.stored);
    StartAttempt();
    // Stops before the name is read if no level was built.
    ASSERT_NE(Game().Level(), nullptr);
    EXPECT_EQ(Game().Level()->Name(), c.built);
    EXPECT_EQ(StoredIndex(), c.storedAfter);
    EXPECT_EQ(log.Contains("is not an index of the 3 level templates"), c.warns);
}

// With three levels, 2 is the last valid index. Anything outside falls back to 0 rather than
// wrapping: 11 % 3 would be 2, but TestLevel0 is built. The corrected index is stored at once,
// before any result.
INSTANTIATE_TEST_SUITE_P(GameFlow, StoredLevelIndex,
                         testing::Values(StoredIndexCase{2, "TestLevel2", 2, false},
                                         StoredIndexCase{-1, "TestLevel0", 0, true},
                                         StoredIndexCase{3, "TestLevel0", 0, true},
                                         StoredIndexCase{11, "TestLevel0", 0, true}));

TEST_F(GameFlow, AWinAfterTheListWasShortenedStillWraps) {
    // Index 2 was valid for three levels but not for the two set below, so the attempt falls back
    // to level 0. The win then moves it to 0 + 1 = 1, which is in range.
    engine::Preferences::SetInt("LevelIndex", 2);
    SceneOptions options;
    options.levels = 2;
    StartAttempt(options);
    EXPECT_EQ(Game().Level()->Name(), "TestLevel0");
    StartPlay();
    Game().GameOver(true);
    EXPECT_EQ(StoredIndex(), 1);
}

TEST_F(GameFlow, RestartLevelWaitsForATapWithoutBuildingASecondLevel) {
    StartAttempt();
    StartPlay();
    Game().SetGameState(GameState::RestartLevel);
    EXPECT_EQ(Game().GameState(), GameState::TapToStart);
    EXPECT_TRUE(PanelActive(UIPanels::TapToStart));
    // One event in the whole attempt means that the restart kept the level already built.
    EXPECT_EQ(TraceEvents("level_built").size(), 1u);
    EXPECT_EQ(Hud().LevelText(), "1");
}

TEST_F(GameFlow, TheProgressFillIsTheFollowPointsShareOfTheFinishDistance) {
    SceneOptions options;
    // Keeps the swarm from moving the follow point, so the fill depends on the position set by the
    // test alone.
    options.moveSpeed = 0.0f;
    StartAttempt(options);
    StartPlay();
    Swarm().FolowPointTransform()->SetPosition({0.0f, 0.0f, 10.0f});
    Frames(1);
    // 10 is half of the finish distance, which is therefore 20; 5 then gives 0.25. The second
    // value is smaller, so the fill also goes back when the point does.
    EXPECT_FLOAT_EQ(Hud().ProgressFill(), 0.5f);
    Swarm().FolowPointTransform()->SetPosition({0.0f, 0.0f, 5.0f});
    Frames(1);
    EXPECT_FLOAT_EQ(Hud().ProgressFill(), 0.25f);
}

TEST_F(GameFlow, GameStatesAndResultAreTraced) {
    StartAttempt();
    StartPlay();
    Game().GameOver(false);
    std::vector<std::string> states;
    for (const auto& event : TraceEvents("game_state")) states.push_back(event["state"]);
    // Start and TapToStart come from loading the attempt, GamePlay from StartPlay and GameOver
    // from the loss. The comparison covers the full list, so a repeated or additional state would
    // fail.
    EXPECT_EQ(states, (std::vector<std::string>{"Start", "TapToStart", "GamePlay", "GameOver"}));
    const auto built = TraceEvents("level_built");
    ASSERT_EQ(built.size(), 1u);
    // The traced index counts from 0, unlike the number on the screen.
    EXPECT_EQ(built[0]["index"], 0);
    EXPECT_EQ(built[0]["name"], "TestLevel0");
}

}  // namespace
}  // namespace game_tests
