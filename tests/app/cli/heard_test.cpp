// A run of the window's host heard as a person would hear it: the desktop host offscreen with its
// sound on OpenAL Soft, whose wave backend writes what it plays to a file. The music and the
// button click are tones of their own pitch here, so the file tells them apart: with both
// switches on both are heard, and SOUND and MUSIC each silence what they name and only that.

#include <gtest/gtest.h>
#include <sys/wait.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <numbers>
#include <string>
#include <vector>

#include "engine/runtime/asset_directory.h"
#include "support/temp_dir.h"
#include "support/wav_file.h"

namespace {

constexpr float kMusicHz = 440.0f;
constexpr float kClickHz = 1760.0f;
constexpr int kRate = 22050;

// The 16-bit mono samples of the file's data chunk, read to the end of the file: a writer cut
// short may not have filled in the chunk's size.
std::vector<float> Samples(const std::filesystem::path& wav) {
    std::ifstream in(wav, std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    const std::size_t data = bytes.find("data", 12);
    std::vector<float> samples;
    if (data == std::string::npos) return samples;
    for (std::size_t i = data + 8; i + 1 < bytes.size(); i += 2) {
        const auto value = static_cast<int16_t>(static_cast<uint8_t>(bytes[i]) | (static_cast<uint8_t>(bytes[i + 1]) << 8));
        samples.push_back(static_cast<float>(value) / 32768.0f);
    }
    return samples;
}

// The amplitude of `hz` in the loudest 50 ms of the samples (a Hann-windowed Goertzel filter,
// which keeps the other tone out).
float LoudestAt(const std::vector<float>& samples, float hz) {
    constexpr std::size_t kBlock = kRate / 20;
    const float w = 2.0f * std::numbers::pi_v<float> * hz / kRate;
    float loudest = 0.0f;
    for (std::size_t start = 0; start + kBlock <= samples.size(); start += kBlock / 2) {
        float s1 = 0.0f, s2 = 0.0f, windowSum = 0.0f;
        for (std::size_t i = 0; i < kBlock; ++i) {
            const float hann = 0.5f - 0.5f * std::cos(2.0f * std::numbers::pi_v<float> * i / (kBlock - 1));
            windowSum += hann;
            const float s0 = samples[start + i] * hann + 2.0f * std::cos(w) * s1 - s2;
            s2 = s1;
            s1 = s0;
        }
        const float power = s1 * s1 + s2 * s2 - 2.0f * std::cos(w) * s1 * s2;
        loudest = std::max(loudest, 2.0f * std::sqrt(std::max(power, 0.0f)) / windowSum);
    }
    return loudest;
}

class Heard : public ::testing::Test {
protected:
    Heard() {
        // The shipped assets, but for the two sounds.
        const std::filesystem::path shipped = engine::DefaultAssetDirectory();
        std::filesystem::create_directories(_assets / "sounds");
        for (const auto& entry : std::filesystem::directory_iterator(shipped)) {
            if (entry.path().filename() != "sounds") std::filesystem::create_symlink(entry.path(), _assets / entry.path().filename());
        }
        for (const auto& entry : std::filesystem::directory_iterator(shipped / "sounds")) {
            std::filesystem::create_symlink(entry.path(), _assets / "sounds" / entry.path().filename());
        }
        Replace("music.wav", testing_support::ToneWav(2.0f, 0.5f, kMusicHz, kRate));
        Replace("click.wav", testing_support::ToneWav(0.3f, 0.5f, kClickHz, kRate));
        _folder.Write("alsoft.conf", "[general]\nchannels = mono\nsample-type = int16\nfrequency = 22050\n[wave]\nfile = " +
                                         (_folder.Path() / "heard.wav").string() + "\n");
    }

    // Clicks `toggle` on the start screen in a silent run, then listens to a run of the window's
    // host whose clicks on the vibration switch sound.
    std::vector<float> Listen(const std::string& toggle) {
        _data = "data" + std::to_string(++_runs);  // each case on fresh saved data
        if (!toggle.empty()) {
            _folder.Write("toggle.txt", "20 click " + toggle + "\n");
            EXPECT_EQ(Midges("--headless --frames 40 --input " + Quoted("toggle.txt")), 0);
        }
        _folder.Write("clicks.txt", "20 click VibrationToggle\n80 click VibrationToggle\n140 click VibrationToggle\n");
        const int status = Midges("--headless --sound --frames 240 --input " + Quoted("clicks.txt") + " --screenshot " +
                                      Quoted("shot.png"),
                                  "ALSOFT_DRIVERS=wave ALSOFT_CONF=" + Quoted("alsoft.conf") + " ");
        EXPECT_EQ(status, 0);
        return Samples(_folder.Path() / "heard.wav");
    }

private:
    void Replace(const char* sound, const std::string& bytes) {
        std::filesystem::remove(_assets / "sounds" / sound);
        std::ofstream(_assets / "sounds" / sound, std::ios::binary) << bytes;
    }
    std::string Quoted(const std::string& name) const { return "'" + (_folder.Path() / name).string() + "'"; }
    int Midges(const std::string& arguments, const std::string& environment = "") const {
        const std::string command = environment + MIDGES_BINARY + " --assets '" + _assets.string() + "' --data-dir " +
                                    Quoted(_data) + " --seed 1 " + arguments + " >/dev/null 2>&1";
        const int status = std::system(command.c_str());
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }

    testing_support::TempDir _folder;
    std::filesystem::path _assets = _folder.Path() / "assets";
    std::string _data;
    int _runs = 0;
};

TEST_F(Heard, TheMusicAndTheEffectsSoundAndEachSwitchSilencesWhatItNames) {
    struct Case {
        const char* toggle;
        bool music, effects;
    };
    for (const Case& c : {Case{"", true, true}, Case{"SoundToggle", true, false}, Case{"MusicToggle", false, true}}) {
        SCOPED_TRACE(*c.toggle != '\0' ? c.toggle : "both on");
        const std::vector<float> heard = Listen(c.toggle);
        ASSERT_GT(heard.size(), static_cast<std::size_t>(kRate / 2)) << "half a second of sound written at least";
        const float music = LoudestAt(heard, kMusicHz);
        const float click = LoudestAt(heard, kClickHz);
        EXPECT_EQ(music > 0.05f, c.music) << "the music's loudest 50 ms reach " << music;
        EXPECT_EQ(click > 0.05f, c.effects) << "the clicks' loudest 50 ms reach " << click;
        EXPECT_TRUE(music > 0.05f || music < 0.005f) << "heard or silent, not faint: " << music;
        EXPECT_TRUE(click > 0.05f || click < 0.005f) << "heard or silent, not faint: " << click;
    }
}

}  // namespace
