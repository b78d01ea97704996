/*
 * Checks a playing stream from start to completion: how loud it is heard, what pauses it, when its
 * callbacks run and when it returns to the pool. Volume and mute combine the stream's own values
 * with those of its group and the master, and flags let a stream ignore its group. Streams come
 * from a pool of ten unless the caller passes a source; such a stream lives on the caller's object
 * instead and ends with it. Completion is noticed in the frame loop or forced by Stop. Tones last
 * 60 frames and blips 6, which sets the frame counts used here.
 */
#include "framework/audio/audio_stream.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "audio_fixture.h"
#include "framework/pools/pool.h"

namespace audio_tests {
namespace {

using tarnel::AudioStream;
using tarnel::IAudioStream;
using Flag = tarnel::OverrideAudioSettingsFlag;

class StreamTest : public AudioTest {
protected:
    StreamTest() { StartServices(); }
    IAudioStream& PlayTone(tarnel::AudioPlayOptions options = {}) {
        return AudioStream::Play(Clip("sounds/tone"), std::move(options));
    }
};

// One mix of flags and mutes with the volume the device must play; name becomes the test's suffix.
struct CombinationCase {
    const char* name;
    Flag flags;
    bool ownMute, masterMute, groupMute;
    float heard;
};

class Combination : public StreamTest, public ::testing::WithParamInterface<CombinationCase> {};

TEST_P(Combination, MultipliesTheVolumesAndOrsTheMutesOfTheThreeLayers) {
    const CombinationCase& c = GetParam();
    Master().SetVolume(0.5f);
    Master().SetMute(c.masterMute);
    Groups().DefaultGroup()->Settings().SetVolume(0.5f);
    Groups().DefaultGroup()->Settings().SetMute(c.groupMute);
    IAudioStream& stream = PlayTone({.volume = 0.8f, .mute = c.ownMute, .overrideGroupFlags = c.flags});
    // The three volumes give 0.8 * 0.5 * 0.5 = 0.2, and the Volume flag leaves out the group's:
    // 0.8 * 0.5 = 0.4. A mute does not change the source's volume, just what the device plays.
    EXPECT_FLOAT_EQ(Of(stream).Source().Volume(), HasFlag(c.flags, Flag::Volume) ? 0.4f : 0.2f);
    EXPECT_FLOAT_EQ(Heard(stream), c.heard);
}

INSTANTIATE_TEST_SUITE_P(
    Layers, Combination,
    ::testing::Values(CombinationCase{"NoFlags", Flag::None, false, false, false, 0.2f},
                      CombinationCase{"VolumeFlag", Flag::Volume, false, false, false, 0.4f},
                      CombinationCase{"GroupMute", Flag::None, false, false, true, 0.0f},
                      CombinationCase{"GroupMuteOverridden", Flag::Mute, false, false, true, 0.2f},
                      CombinationCase{"OwnMute", Flag::Mute, true, false, false, 0.0f},
                      CombinationCase{"MasterMuteOverEveryFlag", Flag::Volume | Flag::Mute | Flag::Pause,
                                      false, true, false, 0.0f}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(StreamTest, ALayerWrittenWhilePlayingReachesTheSourceAtOnce) {
    IAudioStream& stream = PlayTone();
    Groups().DefaultGroup()->Settings().SetVolume(0.25f);
    EXPECT_FLOAT_EQ(Heard(stream), 0.25f);
    Master().SetMute(true);
    EXPECT_EQ(Heard(stream), 0.0f);
    Master().SetMute(false);
    AudioStream::Play(Clip("sounds/blip"));
    // The group is still at 0.25; the flag takes it out and leaves the stream and the master, both
    // at 1.
    Of(stream).SetOverrideGroupFlags(Flag::Volume);
    EXPECT_FLOAT_EQ(Heard(stream), 1.0f);
}

TEST_F(StreamTest, TheTimeManagersPauseHoldsTheDefaultGroupButNotMusicOrAPauseOverride) {
    int completed = 0;
    auto counting = [&completed] { ++completed; };
    IAudioStream& effect = PlayTone({.onComplete = counting});
    IAudioStream& kept = PlayTone({.overrideGroupFlags = Flag::Pause, .onComplete = counting});
    IAudioStream& music = PlayTone({.group = Groups().MusicGroup(), .onComplete = counting});
    // Paused before any frame has run, so the effect is held at its very start.
    tarnel::TimeManager::Instance()->SetIsPaused(true);
    EXPECT_TRUE(Device().IsPaused(Of(effect).Source().Voice()));
    EXPECT_FALSE(Device().IsPaused(Of(kept).Source().Voice()));
    EXPECT_FALSE(Device().IsPaused(Of(music).Source().Voice()));
    Frames(120);
    // In 120 frames both other tones have ended. The kept one shares the default group, yet the
    // lookup below finds the paused effect.
    EXPECT_EQ(completed, 2) << "the paused one never completes";
    EXPECT_EQ(Groups().DefaultGroup()->GetStreamByClip("sounds/tone"), &effect);
    tarnel::TimeManager::Instance()->SetIsPaused(false);
    // One frame short of the tone's 60, so time spent paused did not count as played.
    Frames(59);
    EXPECT_EQ(completed, 2) << "it resumes where it stood";
    Frames(3);
    EXPECT_EQ(completed, 3);
}

TEST_F(StreamTest, ALoopingStreamCompletesOnlyWhenStopped) {
    int completed = 0;
    IAudioStream& stream = PlayTone({.loop = true, .onComplete = [&completed] { ++completed; }});
    // Five times the clip's length, without a completion.
    Frames(300);
    EXPECT_EQ(completed, 0);
    // Stop runs the callback and returns the stream before it comes back, with no frame in
    // between.
    tarnel::AudioStreamExtensions::Stop(&stream);
    EXPECT_EQ(completed, 1);
    EXPECT_EQ(StreamPool().ActiveItems().size(), 0u);
}

TEST_F(StreamTest, AnEmptyClipCompletesAtTheNextFrameAndGoesBackToThePool) {
    int completed = 0;
    IAudioStream& stream =
        AudioStream::Play(Clip("sounds/empty"), {.onComplete = [&completed] { ++completed; }});
    // Play does not complete the stream itself, so the caller gets its reference before the
    // callback runs.
    EXPECT_EQ(StreamPool().ActiveItems().size(), 1u);
    Frames(1);
    EXPECT_EQ(completed, 1);
    EXPECT_EQ(StreamPool().ActiveItems().size(), 0u);
    EXPECT_FALSE(Of(stream).GetObject().ActiveSelf());
    EXPECT_EQ(Groups().GetStreamByClip("sounds/empty"), nullptr) << "a finished stream is found by no lookup";
}

TEST_F(StreamTest, ManyResetsAndPlaysLeaveOneSubscriptionOfEachHandler) {
    // Taken before anything is played: pooled streams are subscribed while idle, and playing must
    // not add to that.
    const std::array<int, 3> before = Master().SubscriberCounts();
    EXPECT_EQ(before[1], 10) << "each pooled stream's mute handler, once";
    for (int i = 0; i < 50; ++i) {
        AudioStream::Play(Clip("sounds/empty"));
        // An empty clip completes at the next frame, so each round has returned its stream before
        // the next begins.
        Frames(2);
    }
    EXPECT_EQ(Master().SubscriberCounts(), before);
}

TEST_F(StreamTest, ACallbackThatPlaysAgainKeepsTheNewSoundsCallbacks) {
    // The pool hands the stream just returned out again at once: its new return callback must stay.
    int second = 0;
    AudioStream::Play(Clip("sounds/blip"), {.onComplete = [this, &second] {
                          AudioStream::Play(Clip("sounds/blip"), {.onComplete = [&second] { ++second; }});
                      }});
    // The first blip ends after about six frames and starts the second, which is still playing at
    // the tenth.
    Frames(10);
    EXPECT_EQ(StreamPool().ActiveItems().size(), 1u);
    Frames(10);
    EXPECT_EQ(second, 1);
    EXPECT_EQ(StreamPool().ActiveItems().size(), 0u) << "the second sound went back to the pool too";
}

TEST_F(StreamTest, ARaisingCallbackKeepsEveryCallbackForTheNextCompletion) {
    engine::SceneObject& own = World().CreateObject("Own");
    auto& source = own.AddComponent<engine::AudioSource>();
    std::vector<std::string> calls;
    bool fail = true;
    // The caller's source keeps the stream out of the pool, so it can be stopped twice.
    IAudioStream& stream = AudioStream::Play(Clip("sounds/blip"), {.source = &source, .onComplete = [&] {
                                                                       calls.push_back("first");
                                                                       if (fail)
                                                                           throw std::runtime_error("boom");
                                                                   }});
    // Adds to the callbacks rather than replacing them.
    Of(stream).SetOnComplete([&] { calls.push_back("second"); });
    // The first callback raises before the second has its turn. Both are kept, so the next Stop
    // runs the first again and then the second.
    EXPECT_THROW(Of(stream).Stop(), std::runtime_error);
    fail = false;
    Of(stream).Stop();
    EXPECT_EQ(calls, (std::vector<std::string>{"first", "first", "second"}));
}

TEST_F(StreamTest, ACallbackThatDestroysItsStreamAndRaisesLeavesNothingBehind) {
    engine::SceneObject& own = World().CreateObject("Own");
    auto& source = own.AddComponent<engine::AudioSource>();
    AudioStream::Play(Clip("sounds/blip"), {.source = &source, .onComplete = [&] {
                                                // The stream is gone while its own callback is still
                                                // running, so nothing after the callback may touch
                                                // it, even on the way out of an exception.
                                                World().DestroyImmediate(own);
                                                throw std::runtime_error("boom");
                                            }});
    Frames(10);
    // Raised inside a frame, the exception is logged and does not reach the test, unlike one
    // raised by a direct Stop.
    EXPECT_TRUE(log.Contains("boom"));
    EXPECT_EQ(World().Find("Own"), nullptr);
}

// A stream with nothing to run skips the frame's check; a callback brings the check back.
TEST_F(StreamTest, CallbacksAddedAfterTheSoundEndedRunAtTheNextFrameAndAgainAfterRaising) {
    engine::SceneObject& own = World().CreateObject("Own");
    auto& source = own.AddComponent<engine::AudioSource>();
    IAudioStream& stream = AudioStream::Play(Clip("sounds/blip"), {.source = &source});
    Frames(10);
    int runs = 0;
    // The blip is already over, so there is no sound left whose end could trigger this.
    Of(stream).SetOnComplete([&runs] {
        if (++runs == 1) throw std::runtime_error("boom");
    });
    Frames(1);
    EXPECT_EQ(runs, 1);
    EXPECT_TRUE(log.Contains("boom"));
    Frames(1);
    EXPECT_EQ(runs, 2) << "kept after raising, and run at the next check";
    // The second run finished without raising, so the callback was dropped and does not run a
    // third time.
    Frames(1);
    EXPECT_EQ(runs, 2);
}

TEST_F(StreamTest, AStreamOnACallersSourceStaysInItsGroupAfterCompletingUntilDestroyed) {
    engine::SceneObject& own = World().CreateObject("Own");
    auto& source = own.AddComponent<engine::AudioSource>();
    AudioStream::Play(Clip("sounds/blip"), {.source = &source, .id = "jingle"});
    Frames(10);
    // A pooled stream would have left its group on completion; this one stays because its object
    // still exists.
    EXPECT_NE(Groups().GetStream("jingle"), nullptr);
    EXPECT_EQ(StreamPool().AllItems().size(), 10u) << "no pooled stream was used";
    World().Destroy(own);
    Frames(1);
    EXPECT_EQ(Groups().GetStream("jingle"), nullptr) << "a destroyed stream leaves its group";
}

TEST_F(StreamTest, ADisposedBuilderGivesItsStreamBack) {
    {
        // The builder holds a pooled stream from before Play, so leaving the block without playing
        // must give it back.
        AudioStream::Builder builder = AudioStream::GetBuilder();
        builder.SetClip(Clip("sounds/tone"));
        EXPECT_EQ(StreamPool().ActiveItems().size(), 1u);
    }
    EXPECT_EQ(StreamPool().ActiveItems().size(), 0u);
}

TEST_F(StreamTest, ExtensionsOnAnEmptyStreamWarn) {
    // The setters pass the null on, so chained calls go on, and each of the four calls logs one
    // warning.
    EXPECT_EQ(tarnel::AudioStreamExtensions::SetID(nullptr, "x"), nullptr);
    EXPECT_EQ(tarnel::AudioStreamExtensions::SetOnComplete(nullptr, [] {}), nullptr);
    EXPECT_EQ(tarnel::AudioStreamExtensions::SetOverrideGroupFlags(nullptr, Flag::Mute), nullptr);
    tarnel::AudioStreamExtensions::Stop(nullptr);
    EXPECT_EQ(log.Count("Stream not found."), 4);
}

TEST_F(StreamTest, AVoiceTheDeviceCannotGiveIsLoggedAndTheSoundCompletes) {
    std::vector<IAudioStream*> streams;
    // Looping tones never end by themselves, so these 64 keep the device's voices taken.
    for (int i = 0; i < 64; ++i) streams.push_back(&PlayTone({.loop = true}));
    int completed = 0;
    PlayTone({.onComplete = [&completed] { ++completed; }});
    EXPECT_TRUE(log.Contains("the audio device has no free voice"));
    Frames(1);
    // Even without a voice the stream completes, at the next frame, so a caller waiting for the
    // callback is not left hanging.
    EXPECT_EQ(completed, 1);
    EXPECT_EQ(StreamPool().AllItems().size(), 65u) << "the pool grew past its ten";
}

}  // namespace
}  // namespace audio_tests
