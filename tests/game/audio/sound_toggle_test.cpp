/*
 * Clicks sound toggles and reads the result back from the volumes of the audio groups. A toggle is
 * built in the test world by Make, and the volumes exist to be read only after StartServices,
 * which the second test leaves out on purpose.
 */
#include "game/audio/sound_toggle.h"

#include <gtest/gtest.h>

#include "tests/framework/audio/audio_fixture.h"

namespace game_audio_tests {
namespace {

using midges::SoundToggle;
using midges::SoundToggleKind;

class SoundToggles : public audio_tests::AudioTest {
protected:
    SoundToggle& Make(SoundToggleKind kind) {
        SoundToggle& toggle = World().CreateObject("Toggle").AddComponent<SoundToggle>();
        toggle.kind = kind;
        return toggle;
    }
    // The Music kind acts on the music group and the Sound kind on the default group, where 0 is
    // off and 1 is on.
    static float MusicVolume() { return Groups().MusicGroup()->Settings().Volume(); }
    static float EffectsVolume() { return Groups().DefaultGroup()->Settings().Volume(); }
};

TEST_F(SoundToggles, SoundSwitchesTheEffectsGroupAndMusicTheMusicGroupEachLeavingTheOther) {
    StartServices();
    SoundToggle& sound = Make(SoundToggleKind::Sound);
    SoundToggle& music = Make(SoundToggleKind::Music);

    // Both toggles begin switched on, so the first click turns the music off.
    music.OnClick();
    EXPECT_FALSE(music.IsOn());
    EXPECT_EQ(MusicVolume(), 0.0f);
    EXPECT_TRUE(sound.IsOn());
    EXPECT_EQ(EffectsVolume(), 1.0f);

    music.OnClick();
    sound.OnClick();
    EXPECT_FALSE(sound.IsOn());
    EXPECT_EQ(EffectsVolume(), 0.0f);
    EXPECT_TRUE(music.IsOn()) << "SOUND OFF leaves the music playing";
    EXPECT_EQ(MusicVolume(), 1.0f);
    EXPECT_EQ(Master().Volume(), 1.0f) << "neither toggle touches the master volume";
    sound.OnClick();
    EXPECT_EQ(EffectsVolume(), 1.0f);
}

TEST_F(SoundToggles, WithoutTheAudioServicesAToggleReadsOnAndAClickChangesNothing) {
    // StartServices is not called here, so a click finds nothing to switch and the toggle still
    // reads on.
    for (const SoundToggleKind kind : {SoundToggleKind::Sound, SoundToggleKind::Music}) {
        SoundToggle& toggle = Make(kind);
        toggle.OnClick();
        EXPECT_TRUE(toggle.IsOn());
    }
}

}  // namespace
}  // namespace game_audio_tests
