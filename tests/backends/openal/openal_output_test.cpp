// Listens to what the framework plays: the OpenAL Soft loopback device mixes into memory, so the
// level of a stream is measured in the samples themselves.

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "../../framework/audio/audio_fixture.h"
#include "backends/openal/openal_audio_device.h"

namespace audio_tests {
namespace {

class OpenAlOutputTest : public AudioTest {
protected:
    OpenAlOutputTest() {
        std::string why;
        device = backend::OpenAlAudioDevice::OpenLoopback(why);
        if (!device) return;
        Restart(0, engine::CommitPolicy::WriterThread, device.get());
        StartServices();
    }
    ~OpenAlOutputTest() override { Restart(); }  // the runtime goes before the device

    // Root mean square of the left channel over `seconds` of the mix.
    float Level(float seconds) {
        std::vector<float> stereo(
            2 * static_cast<std::size_t>(seconds * backend::OpenAlAudioDevice::kLoopbackRate));
        device->Render(stereo);
        double sum = 0.0;
        for (std::size_t i = 0; i < stereo.size(); i += 2) sum += static_cast<double>(stereo[i]) * stereo[i];
        return static_cast<float>(std::sqrt(sum / static_cast<double>(stereo.size() / 2)));
    }

    std::unique_ptr<backend::OpenAlAudioDevice> device;
};

TEST_F(OpenAlOutputTest, TheClipSoundsAtTheCombinedVolumeAndAMutedStreamIsSilent) {
    if (!device) GTEST_SKIP() << "OpenAL has no loopback device here";
    tarnel::IAudioStream& reference = tarnel::AudioStream::Play(Clip("sounds/tone"));
    Level(0.05f);  // past the gain ramp at the start
    const float full = Level(0.2f);
    tarnel::AudioStreamExtensions::Stop(&reference);
    Level(0.05f);
    ASSERT_GT(full, 0.1f) << "the tone is heard";

    Master().SetVolume(0.5f);
    Groups().DefaultGroup()->Settings().SetVolume(0.5f);
    tarnel::IAudioStream& stream = tarnel::AudioStream::Play(Clip("sounds/tone"), {.volume = 0.8f});
    Level(0.05f);
    EXPECT_NEAR(Level(0.2f) / full, 0.2f, 0.01f);

    stream.Settings().SetMute(true);
    Level(0.05f);
    EXPECT_LT(Level(0.1f), 1e-4f);
}

TEST_F(OpenAlOutputTest, APausedStreamFallsSilentAndResumes) {
    if (!device) GTEST_SKIP() << "OpenAL has no loopback device here";
    tarnel::IAudioStream& stream = tarnel::AudioStream::Play(Clip("sounds/tone"));
    Level(0.05f);
    const float playing = Level(0.1f);
    ASSERT_GT(playing, 0.1f);
    tarnel::TimeManager::Instance()->SetIsPaused(true);
    Level(0.05f);
    EXPECT_LT(Level(0.1f), 1e-4f);
    tarnel::TimeManager::Instance()->SetIsPaused(false);
    Level(0.05f);
    EXPECT_NEAR(Level(0.1f), playing, 0.05f * playing);
    EXPECT_TRUE(Of(stream).Source().IsPlaying());
}

}  // namespace
}  // namespace audio_tests
