/*
 * Checks the timing and voice bookkeeping of an audio device driven by hand. A test registers a
 * clip, plays it for a voice id and moves time on with Advance, so no real clock or sound hardware
 * is involved. Ids are then queried to see which voices have ended.
 */
#include "engine/platform/headless/silent_audio_device.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

engine::AudioClipData Clip(float seconds, int channels = 2) {
    engine::AudioClipData clip;
    clip.name = "tone";
    clip.sampleRate = 1000;
    clip.channels = channels;
    // Half a second at 1000 frames a second gives 500 frames. Channels are not multiplied in,
    // since a frame spans them.
    clip.frames = static_cast<int64_t>(seconds * 1000.0f);
    return clip;
}

TEST(SilentAudioDevice, AVoicePlaysForItsClipsLengthAsFrameTimePasses) {
    engine::SilentAudioDevice device;
    const engine::ClipId halfSecond = device.CreateClip(Clip(0.5f));
    const engine::VoiceId once = device.Play(halfSecond, 0.8f, false);
    const engine::VoiceId looped = device.Play(halfSecond, 1.0f, true);
    const engine::VoiceId paused = device.Play(halfSecond, 1.0f, false);
    device.SetPaused(paused, true);

    device.Advance(0.4f);
    EXPECT_TRUE(device.IsPlaying(once));
    EXPECT_FLOAT_EQ(device.Volume(once), 0.8f);
    // Now 0.6 s have passed, beyond the 0.5 s clip: the plain voice ends, the looped one goes on.
    device.Advance(0.2f);
    EXPECT_FALSE(device.IsPlaying(once)) << "its frames at its rate, whatever its channels";
    EXPECT_EQ(device.Volume(once), 0.0f);
    EXPECT_TRUE(device.IsPlaying(looped));
    EXPECT_TRUE(device.IsPlaying(paused)) << "a paused voice keeps its place";
    EXPECT_TRUE(device.IsPaused(paused));

    EXPECT_FALSE(device.IsPlaying(device.Play(device.CreateClip(Clip(0.0f)), 1.0f, false))) << "an empty clip";
    EXPECT_EQ(device.Play(99, 1.0f, false), engine::NoVoice) << "an unknown clip";
}

TEST(SilentAudioDevice, AStoppedVoicesIdStaysDeadWhenItsSlotIsReusedAndTheCapHolds) {
    engine::SilentAudioDevice device(2);
    const engine::ClipId clip = device.CreateClip(Clip(1.0f, 1));
    const engine::VoiceId first = device.Play(clip, 1.0f, false);
    const engine::VoiceId second = device.Play(clip, 1.0f, false);
    EXPECT_EQ(device.Play(clip, 1.0f, false), engine::NoVoice) << "two voices at most";
    device.Stop(first);
    // Stopping the first voice made room under the cap of two, so this Play must succeed.
    const engine::VoiceId reused = device.Play(clip, 0.5f, false);
    ASSERT_NE(reused, engine::NoVoice);
    EXPECT_NE(reused, first);
    EXPECT_FALSE(device.IsPlaying(first));
    device.SetVolume(first, 0.1f);
    EXPECT_FLOAT_EQ(device.Volume(reused), 0.5f) << "the old id reaches nothing";
    EXPECT_EQ(device.PlayingCount(), 2);
    EXPECT_TRUE(device.IsPlaying(second));
}

}  // namespace
