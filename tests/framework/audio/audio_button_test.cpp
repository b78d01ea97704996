/*
 * Loads a scene with a button that carries a click sound and follows that sound from three sides:
 * the component's current stream, the voices of the silent device and the active items of the
 * stream pool. The fixture starts the services, writes the scene and loads it, and the tests then
 * click and step frames. The last test uses the plain audio fixture, since it expects the load
 * itself to fail.
 */
#include "framework/audio/audio_button.h"

#include <gtest/gtest.h>

#include "audio_fixture.h"
#include "engine/runtime/scene_system.h"
#include "engine/ui/button.h"
#include "engine/ui/ui_types.h"
#include "framework/pools/pool.h"

namespace audio_tests {
namespace {

class AudioButtonTest : public AudioTest {
protected:
    AudioButtonTest() {
        engine::RegisterUiTypes();
        StartServices();
        WriteAsset("scenes/Menu.json", R"({"objects": [{"name": "Play", "components": [
            {"type": "RectTransform"}, {"type": "Button"},
            {"type": "AudioButton", "_audioClip": "sounds/tone"}]}]})");
        // A frame has to run after the request so that the scene is in place before the results of
        // Find are dereferenced.
        Engine().GetScenes().Load("Menu");
        Frames(1);
        button = World().Find("Play")->GetComponent<engine::Button>();
        audio = World().Find("Play")->GetComponent<tarnel::AudioButton>();
    }
    // Both pointers belong to the loaded scene and must not be used once another load has replaced
    // it.
    engine::Button* button = nullptr;
    tarnel::AudioButton* audio = nullptr;
};

TEST_F(AudioButtonTest, ASecondClickStopsTheFirstSoundAndOnlyTheSecondPlays) {
    ASSERT_TRUE(button->Click());
    tarnel::IAudioStream* first = audio->ButtonStream();
    ASSERT_NE(first, nullptr);
    // The voice id is copied before the second click because the stream is pooled: the same object
    // may carry the second sound, and its source would then report the new voice.
    const engine::VoiceId firstVoice = Of(*first).Source().Voice();
    Frames(10);
    ASSERT_TRUE(button->Click());
    EXPECT_FALSE(Device().IsPlaying(firstVoice));
    EXPECT_EQ(Device().PlayingCount(), 1);
    EXPECT_EQ(StreamPool().ActiveItems().size(), 1u);
    EXPECT_NE(audio->ButtonStream(), nullptr);
    // At 60 frames a second the 1 s tone takes 60 frames, counted from the second click, so 62
    // leaves two to spare.
    Frames(62);
    EXPECT_EQ(audio->ButtonStream(), nullptr) << "cleared when the sound ended";
    EXPECT_EQ(StreamPool().ActiveItems().size(), 0u);
}

// The pause screen's buttons click while the game and its sounds stand still.
TEST_F(AudioButtonTest, AClickIsHeardWhileTheGameIsPaused) {
    tarnel::TimeManager::Instance()->SetIsPaused(true);
    ASSERT_TRUE(button->Click());
    tarnel::IAudioStream* click = audio->ButtonStream();
    ASSERT_NE(click, nullptr);
    EXPECT_FALSE(Of(*click).IsCombinedPaused());
    EXPECT_TRUE(Device().IsPlaying(Of(*click).Source().Voice()));
}

TEST_F(AudioButtonTest, TheClickSoundOutlivesAButtonThatReloadsTheScene) {
    ASSERT_TRUE(button->Click());
    Engine().GetScenes().Load("Menu");
    Frames(70);
    // The stream must return to the pool although the button that started it went with the old
    // scene.
    EXPECT_EQ(StreamPool().ActiveItems().size(), 0u);
    EXPECT_EQ(Device().PlayingCount(), 0);
}

TEST_F(AudioTest, AMissingClickSoundNamesTheFileAndTheField) {
    WriteAsset("scenes/Broken.json", R"({"objects": [{"name": "Play", "components": [
        {"type": "AudioButton", "_audioClip": "sounds/nothing"}]}]})");
    try {
        Engine().GetScenes().Load("Broken");
        Frames(1);
        FAIL() << "the scene loaded";
    } catch (const engine::DataError& error) {
        EXPECT_EQ(error.File(), "assets/scenes/Broken.json");
        EXPECT_EQ(error.Pointer(), "/objects/0/components/0/_audioClip");
        // The reference is written without an extension, while the message names the wav file that
        // was looked for.
        EXPECT_NE(error.Problem().find("sounds/nothing.wav"), std::string::npos) << error.what();
    }
}

}  // namespace
}  // namespace audio_tests
