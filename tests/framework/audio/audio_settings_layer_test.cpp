/*
 * Checks one layer of volume, mute and pause settings, and the helpers that apply such settings to
 * an audio container. The fixture subscribes to the layer's three events and logs each as text, so
 * tests compare what was announced and in what order. Volume tweens advance with the runtime's
 * frames, 60 to the second. The layer tests need no audio services, because the layer stands on
 * its own.
 */
#include "framework/audio/audio_settings_layer.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "audio_fixture.h"
#include "framework/audio/audio_container_extensions.h"

namespace audio_tests {
namespace {

using tarnel::AudioContainerExtensions;
using tarnel::AudioSettingsLayer;
using tarnel::Callback;

class LayerTest : public AudioTest {
protected:
    LayerTest() {
        layer.OnVolumeChanged().Subscribe(
            Callback<float>([this](float v) { events.push_back("volume " + Text(v)); }));
        layer.OnMute().Subscribe(
            Callback<bool>([this](bool m) { events.push_back(m ? "mute on" : "mute off"); }));
        layer.OnPause().Subscribe(
            Callback<bool>([this](bool p) { events.push_back(p ? "pause on" : "pause off"); }));
    }
    // Adding 0.5 before the cast rounds to the nearest percent, so a float just under 20 still
    // reads "20%".
    static std::string Text(float v) { return std::to_string(static_cast<int>(v * 100.0f + 0.5f)) + "%"; }

    AudioSettingsLayer layer;
    std::vector<std::string> events;
};

TEST_F(LayerTest, VolumeAnnouncesEveryWriteMuteAndPauseOnlyChanges) {
    layer.SetMute(true);
    layer.SetMute(true);
    layer.SetVolume(0.5f);
    layer.SetVolume(0.5f);
    // Pause is already off, so this write announces nothing.
    layer.SetPause(false);
    layer.SetPause(true);
    EXPECT_EQ(events, (std::vector<std::string>{"mute on", "volume 50%", "volume 50%", "pause on"}));
}

TEST_F(LayerTest, ResetAnnouncesTheVolumeAndOnlyWhatChanges) {
    layer.SetVolume(0.2f);
    layer.SetMute(true);
    events.clear();
    layer.Reset();
    // Volume comes first and is announced on every reset; pause was never on, so it stays silent.
    EXPECT_EQ(events, (std::vector<std::string>{"volume 100%", "mute off"}));
    EXPECT_FALSE(layer.Mute());
    EXPECT_FALSE(layer.Pause());
}

TEST_F(LayerTest, ATweenAnnouncesEveryStepAndAWriteOrStopEndsIt) {
    layer.TweenVolume(0.0f, 1.0f).SetEase(engine::Ease::Linear);
    Frames(30);  // half way
    const float half = layer.Volume();
    // One frame moves the volume by 1/60, about 0.017, so the tolerance allows being a single
    // frame off.
    EXPECT_NEAR(half, 0.5f, 0.02f);
    EXPECT_EQ(events.size(), 30u);
    layer.StopTween();
    Frames(30);
    EXPECT_EQ(layer.Volume(), half) << "stopped where it stood";

    layer.TweenVolume(1.0f, 1.0f);
    Frames(10);
    // Ten frames into the tween. Had the write not ended it, the next 60 frames would have carried
    // the volume on to 1.
    layer.SetVolume(0.3f);
    Frames(60);
    EXPECT_EQ(layer.Volume(), 0.3f) << "the written value stays";
}

TEST_F(AudioTest, ContainerOperationsOnAnEmptyContainerWarnAndChangeNothing) {
    // Each call returns the container it was given, here null, so calls can be chained, and each
    // logs one warning.
    tarnel::IAudioGroup* none = nullptr;
    EXPECT_EQ(AudioContainerExtensions::SetVolume(none, 0.5f), nullptr);
    EXPECT_EQ(AudioContainerExtensions::SetMute(none, true), nullptr);
    EXPECT_EQ(AudioContainerExtensions::SetPause(none, true), nullptr);
    EXPECT_EQ(AudioContainerExtensions::TweenVolume(none, 0.5f, 1.0f), nullptr);
    EXPECT_EQ(AudioContainerExtensions::StopTween(none), nullptr);
    EXPECT_EQ(log.Count("Container not found."), 5);
}

TEST_F(AudioTest, TweenVolumeHandsTheTweenToTheCallerToAdjust) {
    StartServices();
    tarnel::IAudioGroup* music = Groups().MusicGroup();
    int adjusted = 0;
    EXPECT_EQ(AudioContainerExtensions::TweenVolume(music, 0.0f, 1.0f,
                                                    [&](engine::Tween& tween) {
                                                        ++adjusted;
                                                        // The tween reaches the callback before it has
                                                        // changed anything, so the delay still applies: one
                                                        // second of frames falls within its ten.
                                                        tween.SetDelay(10.0f);
                                                    }),
              music);
    Frames(60);
    EXPECT_EQ(adjusted, 1);
    EXPECT_EQ(music->Settings().Volume(), 1.0f) << "still in its delay";
}

}  // namespace
}  // namespace audio_tests
