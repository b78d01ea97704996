/*
 * Tests sounds from file to voice: naming a clip, reading it at its first load, decoding it and
 * playing it through an AudioSource. Ogg and FLAC bytes are encoded with libsndfile, so the
 * decoder meets real files, and some FLAC headers are then patched to declare false lengths. Most
 * tests run on the fixture's silent device, while others pass their own device to Restart to count
 * what it receives or to run out of voices.
 */
#include "engine/audio/audio_source.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <sndfile.h>

#include <cmath>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/audio/audio_system.h"
#include "engine/audio/sound_file.h"
#include "engine/platform/input_limits.h"
#include "engine/platform/headless/silent_audio_device.h"
#include "support/runtime_fixture.h"
#include "support/wav_file.h"

namespace engine {
namespace {

// The bytes of a file of `seconds` of a quiet tone in the libsndfile `format`.
std::string EncodedTone(int format, float seconds) {
    // sf_open works on a path, so the tone is written to a temporary file and read back as bytes.
    testing_support::TempDir folder;
    const std::string file = (folder.Path() / "tone").string();
    SF_INFO info{};
    info.samplerate = 22050;
    info.channels = 1;
    info.format = format;
    // The product is cut to a whole count: 0.5 s at 22050 Hz gives 11025 samples. With one
    // channel, a frame is one sample.
    std::vector<float> samples(static_cast<std::size_t>(seconds * static_cast<float>(info.samplerate)));
    for (std::size_t i = 0; i < samples.size(); ++i) samples[i] = 0.25f * std::sin(0.1f * static_cast<float>(i));
    SNDFILE* out = sf_open(file.c_str(), SFM_WRITE, &info);
    if (out == nullptr) throw std::runtime_error(sf_strerror(nullptr));
    sf_writef_float(out, samples.data(), static_cast<sf_count_t>(samples.size()));
    // Closing flushes the data and completes the header, so the file must not be read before this.
    sf_close(out);
    std::ostringstream bytes;
    bytes << std::ifstream(file, std::ios::binary).rdbuf();
    return std::move(bytes).str();
}

class AudioSourceTest : public testing_support::RuntimeTest {
protected:
    AudioSourceTest() { WriteAsset("sounds/half.wav", testing_support::ToneWav(0.5f)); }
    // Casting to a reference throws std::bad_cast if the engine runs on another kind of device, so
    // a wrong setup fails at once.
    SilentAudioDevice& Device() { return dynamic_cast<SilentAudioDevice&>(Engine().GetAudio().Device()); }
    AudioSource& Source() { return World().CreateObject("Speaker").AddComponent<AudioSource>(); }
};

TEST_F(AudioSourceTest, AClipsFileIsReadWhenItFirstLoadsAndOnlyOnce) {
    AudioSystem& audio = Engine().GetAudio();
    const AudioClipRef clip = audio.Clip("sounds/half");
    EXPECT_EQ(clip->Name(), "sounds/half");
    EXPECT_EQ(audio.Clip("sounds/half"), clip);
    // Three different lengths tell the reads apart: 0.5 s would mean the file was read when the
    // clip was named, 0.25 s at the first load, and 1 s at a later one.
    WriteAsset("sounds/half.wav", testing_support::ToneWav(0.25f));
    ASSERT_NE(audio.Load(*clip), nullptr);
    EXPECT_NEAR(audio.Load(*clip)->length, 0.25f, 1e-4f) << "read at the first load, not when named";
    WriteAsset("sounds/half.wav", testing_support::ToneWav(1.0f));
    EXPECT_NEAR(audio.Load(*clip)->length, 0.25f, 1e-4f) << "and kept";
}

TEST_F(AudioSourceTest, OggAndFlacFilesDecodeToTheirLength) {
    struct Case {
        const char* clip;
        const char* file;
        int format;
    };
    for (const Case& c : {Case{"sounds/vorbis", "sounds/vorbis.ogg", SF_FORMAT_OGG | SF_FORMAT_VORBIS},
                          Case{"sounds/lossless", "sounds/lossless.flac", SF_FORMAT_FLAC | SF_FORMAT_PCM_16}}) {
        const std::string bytes = EncodedTone(c.format, 0.5f);
        WriteAsset(c.file, bytes);
        // On the silent device a load yields only the length, so the samples are checked by
        // decoding the same bytes directly.
        const LoadedClip* silent = Engine().GetAudio().Load(*Engine().GetAudio().Clip(c.clip));
        ASSERT_NE(silent, nullptr) << c.clip;
        EXPECT_NEAR(silent->length, 0.5f, 1e-3f) << c.clip << ", from the header alone";
        const AudioClipData decoded = DecodeSound(bytes, c.file, c.clip);
        EXPECT_EQ(decoded.samples.size(), static_cast<std::size_t>(decoded.frames)) << c.clip;
        // 0.5 s at 22050 Hz is 11025 frames. Vorbis alters sample values but must still keep the
        // exact count.
        EXPECT_EQ(decoded.frames, 11025) << c.clip;
    }
}

TEST_F(AudioSourceTest, AMissingSoundFileFailsWhenNamedAndABrokenOneIsLoggedOnceWhenFirstPlayed) {
    // Naming a clip does not read its file but does need one to exist under one of the three
    // extensions.
    EXPECT_THAT([&] { Engine().GetAudio().Clip("sounds/none"); },
                testing::ThrowsMessage<std::runtime_error>(testing::HasSubstr("assets/sounds/none.wav, .ogg or .flac")));
    WriteAsset("sounds/broken.wav", "RIFF? not a sound");
    AudioSource& source = Source();
    source.clip = Engine().GetAudio().Clip("sounds/broken");
    source.Play();
    // The second play must not log the failure again, which the count of errors below checks.
    source.Play();
    EXPECT_FALSE(source.IsPlaying());
    EXPECT_EQ(source.Voice(), NoVoice);
    int errors = 0;
    // Every error line must match, so an unrelated error fails the test as well.
    for (const LogLine& line : log.Lines()) {
        if (line.level != LogLevel::Error) continue;
        ++errors;
        EXPECT_THAT(line.text, testing::AllOf(testing::HasSubstr("Audio: assets/sounds/broken.wav: cannot decode"),
                                              testing::HasSubstr("the clip 'sounds/broken' stays silent")));
    }
    EXPECT_EQ(errors, 1);
}

// A device with output is handed the samples; the silent one only the length.
class CountingDevice final : public AudioDevice {
public:
    explicit CountingDevice(bool output) : _output(output) {}
    bool HasOutput() const override { return _output; }
    // Ids are taken after the push, so they start at 1 and the clip with id n has its sample count
    // at index n - 1.
    ClipId CreateClip(const AudioClipData& clip) override {
        samples.push_back(clip.samples.size());
        return static_cast<ClipId>(samples.size());
    }
    VoiceId Play(ClipId, float, bool) override { return 1; }
    void SetVolume(VoiceId, float) override {}
    void SetPaused(VoiceId, bool) override {}
    void Stop(VoiceId) override {}
    bool IsPlaying(VoiceId) const override { return true; }
    void Advance(float) override {}

    std::vector<std::size_t> samples;  // by clip

private:
    bool _output;
};

TEST_F(AudioSourceTest, OnlyADeviceWithOutputGetsTheDecodedSamples) {
    for (const bool output : {true, false}) {
        CountingDevice device(output);
        Restart(0, engine::kDefaultCommitPolicy, &device);
        AudioSource& source = Source();
        source.clip = Engine().GetAudio().Clip("sounds/half");
        EXPECT_TRUE(device.samples.empty()) << "nothing before the first play";
        source.Play();
        source.Play();
        // One entry after two plays shows that the clip reached the device once. Half a second at
        // 22050 Hz makes 11025 samples, and a device without output gets a clip with none.
        EXPECT_EQ(device.samples, std::vector<std::size_t>{output ? 11025u : 0u}) << "output " << output;
    }
    Restart();
}

// The 36 bits of a FLAC's STREAMINFO that count its frames, set to `frames`.
std::string FlacDeclaring(std::string flac, uint64_t frames) {
    // The marker and the block header take 4 bytes each, making 8. The two block sizes take 2
    // bytes each and the two frame sizes 3 each, making 10.
    constexpr std::size_t kSampleFields = 8 + 10;  // "fLaC", the block header, four sizes
    uint64_t fields = 0;
    // Reads the eight bytes highest first. The top 28 bits hold the sample rate, channels and
    // sample width, and the low 36 the frame count.
    for (std::size_t i = 0; i < 8; ++i) fields = fields << 8 | static_cast<uint8_t>(flac[kSampleFields + i]);
    // Only the low 36 bits are replaced, so frames must be below 2^36 or it would spill into the
    // sample width.
    fields = (fields & ~((uint64_t{1} << 36) - 1)) | frames;
    // Writes the bytes back in the same order: byte 0 takes the bits from 56 up, byte 7 the lowest
    // eight.
    for (std::size_t i = 0; i < 8; ++i) flac[kSampleFields + i] = static_cast<char>(fields >> (56 - 8 * i));
    return flac;
}

// A header declares the length: eight kilobytes can ask for gigabytes of samples.
TEST_F(AudioSourceTest, ASoundDeclaringMoreThanTheLongestIsRefusedBeforeDecoding) {
    const std::string flac = EncodedTone(SF_FORMAT_FLAC | SF_FORMAT_PCM_16, 0.2f);
    // One frame past the limit: 60 s * 22050 + 1 = 1323001. The message still rounds this to 60 s.
    const auto over = static_cast<uint64_t>(limits::kLongestSoundSeconds * 22050) + 1;
    struct Case {
        std::string bytes;
        std::string message;
    };
    // The cases are the smallest excess, the largest count 36 bits can hold (2^36 - 1 =
    // 68719476735), and a WAV of 0.01 s that only its sample rate can fail.
    const Case cases[] = {
        {FlacDeclaring(flac, over), "declares " + std::to_string(over) + " frames (60 s at 22050 Hz); sounds last 60 s"},
        {FlacDeclaring(flac, (uint64_t{1} << 36) - 1), "declares 68719476735 frames"},
        {testing_support::ToneWav(0.01f, 0.5f, 440.0f, 192000), "declares 192000 Hz; sounds play at 96000 Hz at most"},
    };
    for (const Case& c : cases) {
        EXPECT_THAT([&] { DecodeSound(c.bytes, "assets/sounds/bomb.flac", "bomb"); },
                    testing::ThrowsMessage<std::runtime_error>(
                        testing::AllOf(testing::HasSubstr("assets/sounds/bomb.flac"), testing::HasSubstr(c.message))));
    }
    // 0.2 s at 22050 Hz is 4410 frames, so this declares the true length. It decodes, which shows
    // that the refusals above come from the count and not from patching the header.
    EXPECT_EQ(DecodeSound(FlacDeclaring(flac, 4410), "assets/sounds/short.flac", "short").samples.size(), 4410u);
}

TEST_F(AudioSourceTest, ASilentVoicePlaysForItsClipsLengthAndStandsStillWhilePaused) {
    AudioSource& source = Source();
    source.clip = Engine().GetAudio().Clip("sounds/half");
    source.SetVolume(0.3f);
    source.Play();
    EXPECT_FLOAT_EQ(Device().Volume(source.Voice()), 0.3f);
    // Muting drops the voice's volume to zero but does not stop it: the voice goes on using up its
    // play time.
    source.SetMute(true);
    EXPECT_EQ(Device().Volume(source.Voice()), 0.0f);
    // The clip's 0.5 s last 30 frames. 20 pass before the pause, the 60 paused ones must not
    // count, 9 more make 29 with the voice still playing, and the last 2 go past the end.
    Frames(20);
    source.Pause();
    EXPECT_FALSE(source.IsPlaying());
    Frames(60);
    source.UnPause();
    Frames(9);
    EXPECT_TRUE(source.IsPlaying());
    Frames(2);
    EXPECT_FALSE(source.IsPlaying()) << "30 frames of play in all";
    EXPECT_EQ(log.Count("Audio: no audio device; sounds play silently, for their length"), 1);
}

TEST_F(AudioSourceTest, WithNoFreeVoiceASourceWarnsAndStaysSilent) {
    // A device with a single voice, so the second source finds none left.
    SilentAudioDevice small(1);
    Restart(0, engine::kDefaultCommitPolicy, &small);
    AudioSource& first = Source();
    AudioSource& second = Source();
    first.clip = second.clip = Engine().GetAudio().Clip("sounds/half");
    first.Play();
    second.Play();
    EXPECT_TRUE(first.IsPlaying());
    EXPECT_FALSE(second.IsPlaying());
    EXPECT_TRUE(log.Contains("AudioSource on 'Speaker': the audio device has no free voice"));
    World().Destroy(first.GetObject());
    Frames(1);
    EXPECT_EQ(small.PlayingCount(), 0) << "a destroyed source stops its voice";
    // The running engine was given a pointer to the local device, so it is replaced while that
    // device still exists.
    Restart();
}

}  // namespace
}  // namespace engine
