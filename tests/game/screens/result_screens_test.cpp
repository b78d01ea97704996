/*
 * Drives the win and lose screens by themselves in a small scene, then their buttons in the full
 * test game. Enabling a screen resets its animated parts and starts its timeline, so the tests
 * activate it, step frames and sample scales and alphas at known times. Clicks go from a button
 * through the screen's bound callback list to a counter component, which shows whether the screen
 * is listening.
 */
#include <gtest/gtest.h>

#include "engine/render/particle_effect.h"
#include "engine/runtime/scene_system.h"
#include "engine/runtime/time.h"
#include "engine/ui/button.h"
#include "engine/ui/fade_group.h"
#include "game/screens/lose_screen.h"
#include "game/screens/win_screen.h"
#include "game/support/game_scene_test.h"

namespace game_tests {
namespace {

// Counts the clicks that reach an editor-bound callback list.
class ClickCounter : public engine::Component {
public:
    // Publishes Count under the name that the scene's "ClickCounter.Count" bindings call. Without
    // it the click lists would have nothing to reach.
    static void Describe(engine::TypeBuilder<ClickCounter>& type) {
        type.Operation("Count", &ClickCounter::Count);
    }
    void Count() { ++count; }
    int count = 0;
};

class ResultScreens : public GameSceneTest {
protected:
    ResultScreens() {
        // The type must be known before the scene is loaded, because the JSON names it as a
        // string.
        engine::ComponentTypes::Of<ClickCounter>();
        // Both screens start inactive, so each test decides when the timeline begins. The buttons
        // stand outside the screens and stay active, so they can be clicked while their screen is
        // off.
        WriteAsset("scenes/Screens.json", R"({"objects": [
          {"id": "counter", "name": "Counter", "components": [{"type": "ClickCounter"}]},
          {"id": "win", "name": "Win", "active": false, "components": [{"type": "WinScreen", "_winParticle": "#burst",
            "_winBg": "#bg", "_winText": "#title", "_tapToContinueText": "#prompt", "_continueButton": "#button",
            "_unlockLocation": "#unlock", "onContinueClick": [{"target": "#counter", "call": "ClickCounter.Count"}]}]},
          {"id": "burst", "parent": "#win", "components": [{"type": "ParticleEffect", "playOnAwake": false}]},
          {"id": "bg", "name": "WinBg", "parent": "#win", "components": [{"type": "RectTransform"}]},
          {"id": "title", "name": "WinTitle", "parent": "#bg", "components": [{"type": "TextLabel"}]},
          {"id": "prompt", "parent": "#win", "components": [{"type": "FadeGroup", "alpha": 0.7}]},
          {"id": "unlock", "name": "Unlock", "parent": "#win", "components": [{"type": "FadeGroup", "alpha": 0.2}]},
          {"id": "button", "name": "WinButton", "components": [{"type": "Button"}]},
          {"id": "lose", "name": "Lose", "active": false, "components": [{"type": "LoseScreen", "_winBg": "#loseBg",
            "_winText": "#loseTitle", "_tapToRestartText": "#losePrompt", "_bg": "#backdrop",
            "_restartButton": "#loseButton", "onRestartClick": [{"target": "#counter", "call": "ClickCounter.Count"}]}]},
          {"id": "loseBg", "name": "LoseBg", "parent": "#lose", "components": [{"type": "RectTransform"}]},
          {"id": "loseTitle", "name": "LoseTitle", "parent": "#loseBg", "components": [{"type": "TextLabel"}]},
          {"id": "losePrompt", "parent": "#lose", "components": [{"type": "FadeGroup", "alpha": 0.9}]},
          {"id": "backdrop", "parent": "#lose", "components": [{"type": "FadeGroup", "alpha": 0.4}]},
          {"id": "loseButton", "name": "LoseButton", "components": [{"type": "Button"}]}]})");
        Engine().GetScenes().LoadNow("Screens");
        Frames(1);
    }
    engine::SceneObject& Object(std::string_view name) { return *World().Find(name); }
    engine::SceneObject& Inactive(std::string_view name) {
        // Goes through components, inactive ones included, so it finds an object inside a
        // switched-off screen, but only if it has a component and a name. Several components on
        // one object lead to the same result.
        for (auto* screen : World().FindObjectsOfType<engine::Component>(true)) {
            if (screen->GetObject().Name() == name) return screen->GetObject();
        }
        throw std::runtime_error("no object " + std::string(name));
    }
    template <class T>
    T& Of(engine::SceneObject& object) {
        // Inactive children count too. The result is dereferenced unchecked, so the object must
        // have such a component on itself or below.
        return *object.GetComponentInChildren<T>(true);
    }
    int Clicks() { return Object("Counter").GetComponent<ClickCounter>()->count; }
    float Alpha(engine::SceneObject& screen, std::size_t index) {
        // The index follows the order in which the children are collected: under the win screen 0
        // is the prompt and 1 is the unlock element. Adding a FadeGroup to the scene can shift it.
        std::vector<engine::FadeGroup*> groups;
        screen.GetComponentsInChildren(groups, true);
        return groups.at(index)->Alpha();
    }
    // Samples at the given times since now: (banner background scale y, title scale x).
    std::vector<std::pair<float, float>> SampleBanner(engine::Transform& bg, engine::Transform& title,
                                                      std::initializer_list<float> times) {
        // All times are measured from this call, not from the moment the screen was enabled.
        const float start = Now();
        std::vector<std::pair<float, float>> samples;
        // The times must ascend, since frames only move forward. The small tolerance keeps
        // rounding in the summed frame times from adding one frame too many.
        for (float t : times) {
            while (Now() - start < t - 1e-4f) Frames(1);
            samples.emplace_back(bg.LocalScale().y, title.LocalScale().x);
        }
        return samples;
    }
};

TEST_F(ResultScreens, TheWinScreenPlaysItsTimeline) {
    engine::SceneObject& win = Inactive("Win");
    engine::Transform& bg = Inactive("WinBg").GetTransform();
    engine::Transform& title = Inactive("WinTitle").GetTransform();
    win.SetActive(true);
    // No frame has run yet, so these checks cover what enabling does at once: the burst plays, the
    // prompt drops from its 0.7 to 0, the banner is folded flat and the title has no size.
    EXPECT_TRUE(Of<engine::ParticleEffect>(win).IsPlaying());
    EXPECT_EQ(Alpha(win, 0), 0.0f) << "the prompt starts from 0";
    EXPECT_EQ(bg.LocalScale(), engine::Vector3(1, 0, 1));
    EXPECT_EQ(title.LocalScale(), engine::vectors::Zero);

    // The banner unfolds from 0.3 to 0.8 s, the title grows from 0 to 1.2 between 0.8 and 1.3 s,
    // then swings down to 1.0 at 1.8 s and back to 1.2 at 2.3 s. The samples lie at the ends and
    // middles of these steps.
    const auto samples = SampleBanner(bg, title, {0.25f, 0.55f, 0.8f, 1.05f, 1.3f, 1.55f, 1.8f, 2.05f, 2.3f});
    EXPECT_NEAR(samples[0].first, 0.0f, 1e-4f) << "the banner waits 0.3 s";
    EXPECT_NEAR(samples[1].first, 0.5f, 0.05f) << "half unfolded at 0.55 s";
    EXPECT_NEAR(samples[2].first, 1.0f, 1e-4f);
    EXPECT_NEAR(samples[2].second, 0.0f, 0.02f);
    EXPECT_NEAR(samples[3].second, 0.6f, 0.05f) << "the title halfway to 1.2";
    EXPECT_NEAR(samples[4].second, 1.2f, 0.02f);
    EXPECT_NEAR(samples[5].second, 1.1f, 0.02f);
    EXPECT_NEAR(samples[6].second, 1.0f, 0.02f);
    EXPECT_NEAR(samples[7].second, 1.1f, 0.02f);
    EXPECT_NEAR(samples[8].second, 1.2f, 0.02f) << "and pulses on";
    EXPECT_FLOAT_EQ(Alpha(win, 0), 1.0f);
}

TEST_F(ResultScreens, TheWinScreensExtraElementFadesInAfterTwoSecondsFromWhereItStood) {
    engine::SceneObject& win = Inactive("Win");
    // The element keeps the alpha of 0.2 from the scene, unlike the prompt, which is reset to 0.
    engine::FadeGroup& unlock = Of<engine::FadeGroup>(Inactive("Unlock"));
    win.SetActive(true);
    EXPECT_EQ(win.GetComponent<midges::WinScreen>()->UnlockLocation(), &unlock);
    // This is 119 frames, or 1.983 s, just before the fade starts. The next two runs add 5 and 6
    // frames, which lands inside the fade at about 2.07 s and past its end at about 2.17 s.
    RunFor(1.98f);
    EXPECT_FLOAT_EQ(unlock.Alpha(), 0.2f);
    RunFor(0.09f);
    EXPECT_GT(unlock.Alpha(), 0.2f);
    EXPECT_LT(unlock.Alpha(), 1.0f);
    RunFor(0.1f);
    EXPECT_FLOAT_EQ(unlock.Alpha(), 1.0f);
}

TEST_F(ResultScreens, TheLoseScreenFadesItsBackdropFromItsAlphaAndItsPromptFromZero) {
    engine::SceneObject& lose = Inactive("Lose");
    lose.SetActive(true);
    // The groups come in scene order: the prompt is listed before the backdrop.
    std::vector<engine::FadeGroup*> groups;
    lose.GetComponentsInChildren(groups, true);
    ASSERT_EQ(groups.size(), 2u);
    engine::FadeGroup& losePrompt = *groups[0];
    engine::FadeGroup& backdrop = *groups[1];
    EXPECT_EQ(losePrompt.Alpha(), 0.0f);
    EXPECT_FLOAT_EQ(backdrop.Alpha(), 0.4f) << "not reset";
    // Half of the half-second fade: the prompt goes from 0 to 0.5, the backdrop from 0.4 to 0.4 +
    // 0.6 / 2 = 0.7.
    RunFor(0.25f);
    EXPECT_NEAR(losePrompt.Alpha(), 0.5f, 0.04f);
    EXPECT_NEAR(backdrop.Alpha(), 0.7f, 0.03f);
    RunFor(0.3f);
    EXPECT_FLOAT_EQ(losePrompt.Alpha(), 1.0f);
    EXPECT_FLOAT_EQ(backdrop.Alpha(), 1.0f);
    // The screen has already run for 0.55 s, so these samples fall at 0.8 s, when the banner is
    // open, and at 1.3 s, when the title reaches 1.2.
    const auto samples =
        SampleBanner(Inactive("LoseBg").GetTransform(), Inactive("LoseTitle").GetTransform(), {0.25f, 0.75f});
    EXPECT_NEAR(samples[0].first, 1.0f, 1e-4f);
    EXPECT_NEAR(samples[1].second, 1.2f, 0.02f);
}

TEST_F(ResultScreens, EachClickWhileEnabledInvokesTheListOnce) {
    engine::Button& button = Of<engine::Button>(Object("WinButton"));
    // The button accepts the click although no screen listens to it yet.
    EXPECT_TRUE(button.Click());
    EXPECT_EQ(Clicks(), 0) << "before the screen is enabled";
    engine::SceneObject& win = Inactive("Win");
    win.SetActive(true);
    button.Click();
    button.Click();
    EXPECT_EQ(Clicks(), 2);
    win.SetActive(false);
    button.Click();
    EXPECT_EQ(Clicks(), 2) << "after it is disabled";
    // A listener left over from the first enabling would make this one click count twice, giving 4
    // instead of 3.
    win.SetActive(true);
    button.Click();
    EXPECT_EQ(Clicks(), 3) << "one listener per enabling";

    engine::Button& loseButton = Of<engine::Button>(Object("LoseButton"));
    Inactive("Lose").SetActive(true);
    loseButton.Click();
    // Both screens call the same counter, so the count goes on from 3.
    EXPECT_EQ(Clicks(), 4);
    // Here only the component is disabled while its object stays active, and that alone must
    // remove the listener.
    Inactive("Lose").GetComponent<midges::LoseScreen>()->SetEnabled(false);
    loseButton.Click();
    EXPECT_EQ(Clicks(), 4);
}

TEST_F(ResultScreens, WithTheTimeScaleAtZeroTheTimelineWaits) {
    engine::SceneObject& win = Inactive("Win");
    engine::Transform& bg = Inactive("WinBg").GetTransform();
    engine::Time::SetTimeScale(0.0f);
    win.SetActive(true);
    // Two seconds' worth of frames would finish the banner if the timeline ignored the time scale.
    Frames(120);
    EXPECT_EQ(bg.LocalScale(), engine::Vector3(1, 0, 1));
    EXPECT_EQ(Alpha(win, 0), 0.0f);
    engine::Time::SetTimeScale(1.0f);
    // Counted from the moment time runs again, 0.9 s is just past the end of the unfolding at 0.8
    // s.
    RunFor(0.9f);
    EXPECT_NEAR(bg.LocalScale().y, 1.0f, 1e-4f);
}

// Uses the generated test game, since these clicks must reach GameController.RestartScene and
// reload a real level.
class ResultButtons : public GameSceneTest {};

TEST_F(ResultButtons, TheButtonsReloadTheGameForTheNextAttempt) {
    StartAttempt();
    StartPlay();
    // Winning moves the stored level on from 0 to 1, so the reload after the click builds
    // TestLevel1.
    Game().GameOver(true);
    engine::SceneObject& winPanel = *Hud().Panel(midges::UIPanels::WinPanel);
    EXPECT_TRUE(winPanel.GetComponentInChildren<engine::Button>()->Click());
    // The frames carry out the reload and build the new level, after which the game waits for a
    // tap again.
    Frames(2);
    EXPECT_EQ(Game().Level()->Name(), "TestLevel1");
    EXPECT_EQ(Game().GameState(), midges::GameState::TapToStart);

    StartPlay();
    // A loss stores no progress, so the same level comes back. The panel is looked up anew,
    // because the reload replaced the one used above.
    Game().GameOver(false);
    EXPECT_TRUE(Hud().Panel(midges::UIPanels::LosePanel)->GetComponentInChildren<engine::Button>()->Click());
    Frames(2);
    EXPECT_EQ(Game().Level()->Name(), "TestLevel1");
    // The first load and one reload for each button make three.
    EXPECT_EQ(Engine().GetScenes().LoadCount(), 3);
}

}  // namespace
}  // namespace game_tests
