#include "framework/audio/audio_settings_manager.h"

#include <gtest/gtest.h>

#include <string>

#include "audio_fixture.h"
#include "engine/prefs/preference_store.h"

namespace audio_tests {
namespace {

TEST_F(AudioTest, StoredVolumesApplyAtTheNextRunAndEveryWriteIsSaved) {
    StartServices();
    EXPECT_EQ(Master().Volume(), 1.0f) << "a fresh install";
    EXPECT_EQ(Groups().MusicGroup()->Settings().Volume(), 1.0f);
    EXPECT_FALSE(Engine().GetPreferences().HasKey("MusicVolume")) << "loading writes nothing back";

    Groups().MusicGroup()->Settings().SetVolume(0.25f);
    Master().SetVolume(0.5f);
    Master().SetMute(true);
    Engine().SavePreferences();
    Restart();
    StartServices();
    EXPECT_EQ(Groups().MusicGroup()->Settings().Volume(), 0.25f);
    EXPECT_EQ(Master().Volume(), 0.5f);
    EXPECT_FALSE(Master().Mute()) << "mute is not saved";
}

TEST_F(AudioTest, EveryStepOfAVolumeTweenIsSaved) {
    StartServices();
    Master().TweenVolume(0.0f, 0.5f);
    Frames(10);
    EXPECT_FLOAT_EQ(Engine().GetPreferences().GetFloat("MasterVolume", -1.0f), Master().Volume());
    const std::string trace = TraceText();
    int writes = 0;
    for (std::size_t at = trace.find("\"key\":\"MasterVolume\""); at != std::string::npos;
         at = trace.find("\"key\":\"MasterVolume\"", at + 1)) {
        ++writes;
    }
    EXPECT_EQ(writes, 10) << "one write per frame of the tween";
}

TEST_F(AudioTest, TheSettingsManagerNeedsTheGroupAndDataManagersFirst) {
    World().CreateObject("AudioSettingsManager").AddComponent<tarnel::AudioSettingsManager>();
    EXPECT_TRUE(log.Contains("the AudioGroupManager and the DataManager must exist before it"));
}

}  // namespace
}  // namespace audio_tests
