/*
 * Checks scene changes through the events they raise. The log puts the frame number in front of
 * each event, so the expectations fix the timing as well as the order, counting from frame 0 at
 * the start of a test. A synchronous change has raised its events when the call returns, while an
 * asynchronous one goes on only as the test runs frames. The fixture starts in InitScene, with one
 * manager whose three events feed the log.
 */
#include "framework/scenes/scene_manager.h"

#include <fmt/format.h>
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "engine/runtime/runtime.h"
#include "engine/runtime/scene_system.h"
#include "engine/runtime/time.h"
#include "support/runtime_fixture.h"

namespace tarnel {
namespace {

// Writes every event of the scene manager as one line, with the frame it came in.
struct EventLog {
    void Started(SceneName scene) { lines.push_back(fmt::format("{} started {}", Frame(), ToString(scene))); }
    // The number is printed in its shortest form, so 0.0f reads "0" and 0.9f reads "0.9".
    void Percent(float percent) { lines.push_back(fmt::format("{} percent {}", Frame(), percent)); }
    void Ended(LoadSceneResult result, SceneName scene) {
        lines.push_back(fmt::format("{} ended {} {}", Frame(), ToString(result), ToString(scene)));
    }
    static int Frame() { return engine::Time::FrameCount(); }
    // Leaves the log empty, so the next comparison sees only newer events.
    std::vector<std::string> TakeLines() { return std::exchange(lines, {}); }

    std::vector<std::string> lines;
};

class SceneManagerTest : public testing_support::RuntimeTest {
protected:
    SceneManagerTest() {
        WriteAsset("scenes/InitScene.json", R"({"objects": [{"name": "Boot"}]})");
        WriteAsset("scenes/Game.json", R"({"objects": [{"name": "Track"}]})");
        // Goes through the scene system, before the manager exists, so this load leaves nothing in
        // the event log.
        Engine().GetScenes().LoadNow("InitScene");
        manager = &World().CreateObject("SceneManager").AddComponent<SceneManager>();
        manager->OnSceneLoadStartedEvent().Subscribe(Callback<SceneName>([this](SceneName s) { events.Started(s); }));
        manager->OnSceneLoadPercentChangedEvent().Subscribe(Callback<float>([this](float p) { events.Percent(p); }));
        manager->OnSceneLoadEndedEvent().Subscribe(Callback<LoadSceneResult, SceneName>(
            [this](LoadSceneResult result, SceneName s) { events.Ended(result, s); }));
    }

    // Runs frames until the change has ended, at most `limit`.
    void FramesUntilEnded(int limit = 10) {
        // Looks only at the newest line, after running a frame. An "ended" line left from an
        // earlier change would stop the loop after one frame, so take the old lines first. If the
        // limit runs out it just returns, and the comparison after it fails.
        for (int i = 0; i < limit; ++i) {
            Frames(1);
            if (!events.lines.empty() && events.lines.back().find("ended") != std::string::npos) return;
        }
    }

    SceneManager* manager = nullptr;
    EventLog events;
};

TEST_F(SceneManagerTest, SynchronousChangeRaisesStartedAndEndedBeforeItReturns) {
    manager->ChangeScene(SceneName::Game, false);
    // Both lines carry frame 0, and a synchronous change reports no progress.
    EXPECT_EQ(events.TakeLines(), (std::vector<std::string>{"0 started Game", "0 ended Success Game"}));
    Frames(1);
    EXPECT_EQ(manager->CurrentScene(), SceneName::Game);
    EXPECT_EQ(SceneManager::Instance(), manager) << "the manager survives the change";
    EXPECT_TRUE(events.lines.empty());
}

TEST_F(SceneManagerTest, AsynchronousChangeReportsProgressEveryFrameUntilItIsDone) {
    // Without a second argument the change is asynchronous.
    manager->ChangeScene(SceneName::Game);
    EXPECT_EQ(events.TakeLines(), (std::vector<std::string>{"0 started Game", "0 percent 0"}))
        << "the first progress comes in the frame of the request";
    FramesUntilEnded();
    // The request in frame 0 reported 0 at once. Frames 1 and 2 report 0 and 0.9, and frame 3
    // brings the end in place of a last progress line.
    EXPECT_EQ(events.TakeLines(),
              (std::vector<std::string>{"1 percent 0", "2 percent 0.9", "3 ended Success Game"}));
    EXPECT_EQ(manager->CurrentScene(), SceneName::Game);
}

TEST_F(SceneManagerTest, ARequestDuringAnAsynchronousLoadInterruptsIt) {
    manager->ChangeScene(SceneName::Game);
    Frames(1);
    events.TakeLines();
    manager->ChangeScene(SceneName::InitScene);
    // The interrupted line names the newly requested scene, not the one that was cut off, and
    // comes before the new start.
    EXPECT_EQ(events.TakeLines(), (std::vector<std::string>{"1 ended Interrupted InitScene",
                                                            "1 started InitScene", "1 percent 0"}));
    // Runs well past the expected end, to leave room for a late event of the cut off load. The new
    // load ends in frame 4, three frames after its request in frame 1.
    Frames(10);
    for (const std::string& line : events.lines) EXPECT_EQ(line.find("Game"), std::string::npos) << line;
    EXPECT_EQ(events.lines.back(), "4 ended Success InitScene");
    EXPECT_EQ(manager->CurrentScene(), SceneName::InitScene);
}

TEST_F(SceneManagerTest, EveryRequestAfterAFinishedAsynchronousChangeStillEndsItAsInterrupted) {
    manager->ChangeScene(SceneName::Game);
    FramesUntilEnded();
    events.TakeLines();
    // Two rounds show that a synchronous change in between does not alter this. No frame runs
    // here, so the lines stay at frame 3, where the first change ended.
    for (int round = 0; round < 2; ++round) {
        manager->ChangeScene(SceneName::InitScene, false);
        EXPECT_EQ(events.TakeLines(),
                  (std::vector<std::string>{"3 ended Interrupted InitScene", "3 started InitScene",
                                            "3 ended Success InitScene"}))
            << "round " << round;
    }
}

TEST_F(SceneManagerTest, TextIsConvertedToTheMemberOfExactlyThatName) {
    manager->ChangeScene("Game", false);
    EXPECT_EQ(events.TakeLines(), (std::vector<std::string>{"0 started Game", "0 ended Success Game"}));

    // Read before a frame has run. The Game request above is counted during the frames below,
    // which is the one load that the last line expects.
    const int loads = Engine().GetScenes().LoadCount();
    // Wrong case, no such member, and empty text. In both modes the call itself throws, before an
    // event is raised.
    for (const char* name : {"game", "Level_1", ""}) {
        EXPECT_THROW(manager->ChangeScene(name, false), std::invalid_argument) << name;
        EXPECT_THROW(manager->ChangeScene(name, true), std::invalid_argument) << name;
    }
    Frames(3);
    EXPECT_EQ(events.lines, std::vector<std::string>{}) << "no event for a name that is no member";
    EXPECT_EQ(Engine().GetScenes().LoadCount(), loads + 1) << "only the first request loaded";
}

TEST_F(SceneManagerTest, CurrentSceneOfAnActiveSceneThatIsNoMemberIsAnError) {
    WriteAsset("scenes/Level_1.json", R"({"objects": []})");
    // Loads past the manager, which would refuse this name, so that the active scene has no
    // matching member.
    Engine().GetScenes().LoadNow("Level_1");
    EXPECT_THROW(manager->CurrentScene(), std::invalid_argument);
}

TEST_F(SceneManagerTest, AnEngineErrorIsLoggedAndEndsTheChangeAsFailed) {
    // Replaces the fixture's file with one whose field name the loader does not know.
    WriteAsset("scenes/Game.json", R"({"objects": [{"nmae": "Track"}]})");
    for (bool async : {false, true}) {
        manager->ChangeScene(SceneName::Game, async);
        // The asynchronous request fails inside the call too: its end comes in frame 0 and without
        // a progress line.
        EXPECT_EQ(events.TakeLines(), (std::vector<std::string>{"0 started Game", "0 ended Failed Game"}))
            << "async " << async;
    }
    EXPECT_EQ(log.Count(engine::LogLevel::Error), 2);
    EXPECT_TRUE(log.Contains("assets/scenes/Game.json:/objects/0/nmae: unknown field"));
}

TEST_F(SceneManagerTest, ASubscribersErrorOnSuccessIsNotTurnedIntoFailed) {
    // Subscribed after the fixture's own callback, which has therefore written its line before
    // this one throws.
    manager->OnSceneLoadEndedEvent().Subscribe(Callback<LoadSceneResult, SceneName>(
        [](LoadSceneResult, SceneName) { throw std::runtime_error("subscriber failed"); }));
    EXPECT_THROW(manager->ChangeScene(SceneName::Game, false), std::runtime_error);
    // The exception reaches the caller, but no second end with Failed follows and nothing is
    // logged as an error.
    EXPECT_EQ(events.TakeLines(), (std::vector<std::string>{"0 started Game", "0 ended Success Game"}));
    EXPECT_EQ(log.Count(engine::LogLevel::Error), 0);
}

TEST_F(SceneManagerTest, ASecondManagerRemovesItselfAndTheFirstStaysTheInstance) {
    World().CreateObject("Another").AddComponent<SceneManager>();
    Frames(1);
    // The whole object of the second manager is gone after a frame, not just the component.
    EXPECT_EQ(World().Find("Another"), nullptr);
    EXPECT_EQ(SceneManager::Instance(), manager);
}

}  // namespace
}  // namespace tarnel
