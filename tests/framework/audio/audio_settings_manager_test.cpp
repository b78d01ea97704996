/*
 * Checks that master and group volumes are kept in the preferences between runs, and that services
 * started in a wrong order report it and keep working. A run ends with Restart, after which
 * StartServices must build the services anew. Master and Groups look up the current instance on
 * every call, so they stay usable across a restart. The trace shows how often a preference was
 * written.
 */
#include "framework/audio/audio_settings_manager.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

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
    // The preferences must be saved before Restart, as the next run loads the stored values.
    Engine().SavePreferences();
    Restart();
    StartServices();
    EXPECT_EQ(Groups().MusicGroup()->Settings().Volume(), 0.25f);
    EXPECT_EQ(Master().Volume(), 0.5f);
    EXPECT_FALSE(Master().Mute()) << "mute is not saved";
}

TEST_F(AudioTest, EveryStepOfAVolumeTweenIsSaved) {
    StartServices();
    // The tween takes 30 frames, so after ten it is still under way and the stored value has to
    // match an intermediate volume.
    Master().TweenVolume(0.0f, 0.5f);
    Frames(10);
    // The fallback of -1 is no possible volume, so a missing key cannot pass for a match.
    EXPECT_FLOAT_EQ(Engine().GetPreferences().GetFloat("MasterVolume", -1.0f), Master().Volume());
    const std::string trace = TraceText();
    int writes = 0;
    for (std::size_t at = trace.find("\"key\":\"MasterVolume\""); at != std::string::npos;
         at = trace.find("\"key\":\"MasterVolume\"", at + 1)) {
        ++writes;
    }
    EXPECT_EQ(writes, 10) << "one write per frame of the tween";
}

// Each service that misses one before it logs it once; the sounds and volumes used later crash
// nothing and log nothing more.
TEST_F(AudioTest, AWrongBootOrderIsLoggedOnceAndNothingLaterCrashes) {
    using enum Service;
    // A boot order and the errors it must log, with nothing beyond them.
    struct Case {
        std::vector<Service> order;
        std::vector<const char*> errors;
    };
    // A DataManager that started without its JsonManager counts as missing for the services after
    // it, so the second order logs two errors. Where one service misses two others, as in the
    // third, a single message names both.
    const Case cases[] = {
        {{Time, Json, Data, AudioSettings, AudioGroups, AudioStreams},
         {"AudioSettingsManager: the AudioGroupManager must exist before it"}},
        {{Time, Data, Json, AudioGroups, AudioSettings, AudioStreams},
         {"DataManager: the JsonManager must be created before the DataManager",
          "AudioSettingsManager: the DataManager must exist before it"}},
        {{Time, Json, AudioSettings, Data, AudioGroups, AudioStreams},
         {"AudioSettingsManager: the AudioGroupManager and the DataManager must exist before it"}},
        {{Json, Data, AudioGroups, Time, AudioSettings, AudioStreams},
         {"AudioGroupManager: the TimeManager must exist before it"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.errors.front());
        Restart();
        // Drop what earlier runs logged, so that the count at the end covers this order alone.
        log.Clear();
        StartServices(c.order);
        for (const char* error : c.errors) EXPECT_TRUE(log.Contains(error)) << error;
        tarnel::IAudioStream& stream = tarnel::AudioStream::Play(Clip("sounds/blip"));
        // The settings manager may have no instance after a wrong order; the group and time
        // managers are used without a check.
        if (tarnel::IAudioSettingsManager* master = tarnel::AudioSettingsManager::Instance())
            master->Settings().SetVolume(0.5f);
        Groups().MusicGroup()->Settings().SetVolume(0.5f);
        tarnel::TimeManager::Instance()->SetIsPaused(true);
        Frames(3);
        tarnel::TimeManager::Instance()->SetIsPaused(false);
        // The blip lasts six frames, so ten are enough for it to end even if the pause held it
        // from the start.
        Frames(10);
        EXPECT_EQ(Heard(stream), 0.0f) << "the sound played to its end";
        EXPECT_EQ(log.Count(engine::LogLevel::Error), static_cast<int>(c.errors.size()));
    }
}

}  // namespace
}  // namespace audio_tests
