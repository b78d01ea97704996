/*
 * Checks the path from a game event to the device: a haptic reaches the device only when a manager
 * exists and the settings asset has haptics enabled. The vibration toggle writes its state both to
 * that asset and to the preferences, and the stored value wins when a toggle wakes. The headless
 * device records what it plays, so the tests count its entries.
 */
#include <gtest/gtest.h>

#include <memory>

#include "engine/platform/headless/recording_haptics.h"
#include "engine/runtime/preferences.h"
#include "framework/boot/tarnel_settings.h"
#include "framework/haptics/taptic_client.h"
#include "framework/haptics/taptic_manager.h"
#include "game/haptics/game_haptics.h"
#include "game/haptics/vibration_toggle.h"
#include "support/runtime_fixture.h"

namespace haptics_tests {
namespace {

using midges::GameHaptic;
using midges::VibrationToggle;

// The haptics front end on the headless device, with haptics on in the settings asset.
class Vibration : public testing_support::RuntimeTest {
protected:
    Vibration() {
        // The settings are filled in before they become the shared instance and before a test adds
        // a manager or toggle. The fixture keeps its own pointer to the same object, so a test
        // sees what the toggle changes in it.
        settings->tapticEnabled = true;
        settings->tapticClient = &World().CreateObject("Vendor").AddComponent<tarnel::VendorTapticClient>();
        tarnel::TarnelSettings::SetInstance(settings);
    }
    void StartManager() { World().CreateObject("TapticManager").AddComponent<tarnel::TapticManager>(); }
    std::size_t Played() {
        // The cast to a reference throws if the runtime's device is not the recording one, so a
        // wrong setup fails loudly instead of counting nothing.
        return dynamic_cast<engine::RecordingHaptics&>(Engine().GetHaptics()).Played().size();
    }

    std::shared_ptr<tarnel::TarnelSettings> settings = std::make_shared<tarnel::TarnelSettings>();
};

TEST_F(Vibration, GameEventsPlayOnlyWithTheFrontEndAndWhileTheToggleIsOn) {
    midges::PlayHaptic(GameHaptic::Win);
    EXPECT_EQ(Played(), 0u) << "no front end: nothing, and no fault";

    StartManager();
    midges::PlayHaptic(GameHaptic::GateGrow);
    EXPECT_EQ(Played(), 1u);

    // Nothing is stored yet, so the toggle begins from the enabled asset and a single click turns
    // it off and stores 0.
    World().CreateObject("Toggle").AddComponent<VibrationToggle>().OnClick();
    midges::PlayHaptic(GameHaptic::Bite);
    EXPECT_EQ(Played(), 1u) << "switched off";
    EXPECT_EQ(engine::Preferences::GetInt(VibrationToggle::kPreferenceKey, -1), 0);
}

TEST_F(Vibration, TheStoredChoiceOverridesTheSettingsAssetWhenTheToggleWakes) {
    // The choice must be stored before the component is added, because the toggle reads it on
    // waking.
    engine::Preferences::SetInt(VibrationToggle::kPreferenceKey, 0);
    VibrationToggle& toggle = World().CreateObject("Toggle").AddComponent<VibrationToggle>();
    EXPECT_FALSE(toggle.IsOn());
    EXPECT_FALSE(settings->tapticEnabled);
    toggle.OnClick();
    EXPECT_TRUE(settings->tapticEnabled);
    EXPECT_EQ(engine::Preferences::GetInt(VibrationToggle::kPreferenceKey, -1), 1);
}

}  // namespace
}  // namespace haptics_tests
