/*
 * Follows haptic requests from a manager call or a button click down to the patterns that reach a
 * recording device. The manager takes its client from the settings when it is created or when Init
 * runs, and passes calls on while the settings allow it. The fixture therefore installs the
 * settings before any test creates a manager, and keeps its own pointer to them so that a test can
 * change them while the manager runs.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/platform/headless/recording_haptics.h"
#include "engine/runtime/scene_system.h"
#include "engine/ui/button.h"
#include "engine/ui/ui_types.h"
#include "framework/haptics/taptic_button.h"
#include "framework/haptics/taptic_client.h"
#include "framework/haptics/taptic_manager.h"
#include "framework/haptics/taptic_settings.h"
#include "framework/utilities/settings_part.h"
#include "support/runtime_fixture.h"

namespace {

using engine::HapticPattern;
using engine::HapticPlay;
using tarnel::TapticManager;
using tarnel::TapticType;

// Says which client played what.
class NamedClient final : public tarnel::TapticClient {
public:
    std::vector<std::string> AvailablePlatforms() const override { return {}; }
    void Call(TapticType tapticType) override { calls.push_back({GetObject().Name(), tapticType}); }

    // Shared by all instances, so one list shows the order of calls and which client received
    // them. It outlives a test, so the fixture's constructor clears it.
    static inline std::vector<std::pair<std::string, TapticType>> calls;
};

class TapticTest : public testing_support::RuntimeTest {
protected:
    TapticTest() {
        // The scene file of the button test names its components as text, so their types are made
        // known before it is loaded.
        engine::ComponentTypes::Of<tarnel::VendorTapticClient>();
        engine::ComponentTypes::Of<TapticManager>();
        engine::ComponentTypes::Of<tarnel::TapticButton>();
        engine::RegisterUiTypes();
        engine::ComponentTypes::Of<NamedClient>();
        NamedClient::calls.clear();
        settings->tapticEnabled = true;
        engine::SceneObject& vendor = World().CreateObject("Vendor");
        // Keeps the client alive when the button test loads a scene; otherwise the settings would
        // be left naming a client that is gone.
        World().DontDestroyOnLoad(vendor);
        settings->tapticClient = &vendor.AddComponent<tarnel::VendorTapticClient>();
        tarnel::SettingsPart<tarnel::TapticSettings>::Set(settings);
    }

    TapticManager& CreateManager() {
        return World().CreateObject("TapticManager").AddComponent<TapticManager>();
    }
    std::vector<HapticPattern> Played() {
        std::vector<HapticPattern> patterns;
        for (const HapticPlay& play : Device().Played()) patterns.push_back(play.pattern);
        return patterns;
    }
    // The cast to a reference throws std::bad_cast if the runtime has another haptics device, so a
    // wrong setup cannot pass unnoticed.
    engine::RecordingHaptics& Device() { return dynamic_cast<engine::RecordingHaptics&>(Engine().GetHaptics()); }

    // The same object that SettingsPart holds: changing a field here is seen by the code under
    // test without another Set.
    std::shared_ptr<tarnel::TapticSettings> settings = std::make_shared<tarnel::TapticSettings>();
};

TEST_F(TapticTest, TheVendorClientPlaysEachPatternWithAFallBackVibrationAndNoControllerRumble) {
    // The cast numbers pin the values of the enum, which must stay in this order. Values outside 0
    // to 7 map to None.
    const std::pair<int, HapticPattern> cases[] = {
        {0, HapticPattern::LightImpact}, {1, HapticPattern::MediumImpact}, {2, HapticPattern::HeavyImpact},
        {3, HapticPattern::Success},     {4, HapticPattern::Warning},      {5, HapticPattern::Failure},
        {6, HapticPattern::Selection},   {7, HapticPattern::SoftImpact},   {8, HapticPattern::None},
        {-1, HapticPattern::None},       {99, HapticPattern::None},
    };
    TapticManager& manager = CreateManager();
    for (const auto& [value, pattern] : cases) {
        Device().Clear();
        manager.Call(static_cast<TapticType>(value));
        // Exactly one play is expected for every value: even 99 reaches the device, as a None
        // pattern.
        EXPECT_THAT(Device().Played(), testing::ElementsAre(HapticPlay{pattern, true, false, -1})) << value;
    }
    EXPECT_EQ(tarnel::VendorTapticClient().AvailablePlatforms(),
              (std::vector<std::string>{"Android", "IPhonePlayer"}));
}

TEST_F(TapticTest, SwitchingHapticsOffInTheSettingsSilencesTheVeryNextCall) {
    TapticManager& manager = CreateManager();
    manager.Call(TapticType::ImpactLight);
    // Neither Init nor a new manager follows, so the flag must be read on each call. The heavy
    // impact is dropped and not played later, as the expected list shows.
    settings->tapticEnabled = false;
    manager.Call(TapticType::ImpactHeavy);
    settings->tapticEnabled = true;
    manager.Call(TapticType::Soft);
    EXPECT_EQ(Played(), (std::vector{HapticPattern::LightImpact, HapticPattern::SoftImpact}));
}

TEST_F(TapticTest, WithoutALiveClientNothingPlays) {
    settings->tapticClient = nullptr;
    CreateManager().Call(TapticType::Selection);
    settings->tapticClient = &World().CreateObject("Doomed").AddComponent<tarnel::VendorTapticClient>();
    // Makes the existing manager take up the new client. Without this it would still hold none,
    // and the second half would pass without testing a destroyed client.
    TapticManager::Instance()->Init();
    World().Destroy(*World().Find("Doomed"));
    // Lets the destruction complete, so that the next call meets a client that the manager once
    // held and that is now dead.
    Frames(1);
    TapticManager::Instance()->Call(TapticType::Selection);
    EXPECT_TRUE(Played().empty());
}

TEST_F(TapticTest, ASecondFrontEndRemovesItselfAndTheFirstKeepsItsClient) {
    settings->tapticClient = &World().CreateObject("First").AddComponent<NamedClient>();
    TapticManager& first = CreateManager();
    // The settings now name another client. Had the second manager taken over, the call below
    // would be recorded under "Second".
    settings->tapticClient = &World().CreateObject("Second").AddComponent<NamedClient>();
    TapticManager& second = CreateManager();
    // The duplicate is switched off at once, but it is counted only after a frame, when its
    // removal has completed.
    EXPECT_FALSE(second.GetObject().ActiveSelf());
    EXPECT_EQ(TapticManager::Instance(), &first);
    Frames(1);
    EXPECT_EQ(World().FindObjectsOfType<TapticManager>().size(), 1u);
    TapticManager::Instance()->Call(TapticType::NotificationWarning);
    EXPECT_THAT(NamedClient::calls, testing::ElementsAre(std::pair{std::string("First"), TapticType::NotificationWarning}));
}

// Buttons come from a scene file as the editor makes them: one names its pattern, one does not.
TEST_F(TapticTest, AClickedButtonPlaysItsPatternSelectionWhenNoneWasSetAndNothingWithoutAFrontEnd) {
    // "Plain" leaves out _tapticType and must therefore play Selection.
    WriteAsset("scenes/Menu.json", R"({"objects": [
        {"name": "Plain", "components": [{"type": "RectTransform"}, {"type": "Button"}, {"type": "TapticButton"}]},
        {"name": "Heavy", "components": [{"type": "RectTransform"}, {"type": "Button"},
            {"type": "TapticButton", "_tapticType": "ImpactHeavy"}]}]})");
    Engine().GetScenes().Load("Menu");
    Frames(1);
    // ASSERT_TRUE needs a function that returns void, which this lambda does. It also catches a
    // click that the button refused, which would otherwise look like a missing haptic.
    auto click = [this](const char* name) { ASSERT_TRUE(World().Find(name)->GetComponent<engine::Button>()->Click()); };
    click("Plain");
    EXPECT_TRUE(Played().empty()) << "no front end yet";
    CreateManager();
    click("Plain");
    click("Heavy");
    EXPECT_EQ(Played(), (std::vector{HapticPattern::Selection, HapticPattern::HeavyImpact}));
    // No frame passes between the load and the clicks, so the trace entry carries frame 1.
    EXPECT_NE(TraceText().find(R"("event":"haptic","frame":1,"pattern":"Selection")"), std::string::npos)
        << TraceText();
}

}  // namespace
