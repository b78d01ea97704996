/*
 * Runs a whole runtime on a platform made by the test: a window that replays scripted events, a
 * recording render device and a file source held in a map. Start() passes pointers to these in the
 * options, so a test fills the files, boots, scripts events for the next poll and runs frames. The
 * results are read back through Screen, Input, the device and the world. One test boots without a
 * screen and attaches the window and device later.
 */
#include <gtest/gtest.h>

#include <map>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/assets/assets.h"
#include "engine/audio/audio_source.h"
#include "engine/audio/audio_system.h"
#include "engine/audio/audio_types.h"
#include "engine/platform/headless/recording_render_device.h"
#include "engine/runtime/input.h"
#include "engine/runtime/runtime.h"
#include "engine/runtime/scene_system.h"
#include "engine/scene/world.h"
#include "engine/time/clock.h"
#include "support/wav_file.h"

namespace runtime_tests {
namespace {

using Kind = engine::PlatformEvent::Kind;

class ScriptedWindow final : public engine::Window {
public:
    // Appends the scripted events and then forgets them, so a press or a quit is delivered to one
    // poll and does not repeat in the next frame.
    void PollEvents(std::vector<engine::PlatformEvent>& out) override {
        out.insert(out.end(), pending.begin(), pending.end());
        pending.clear();
    }
    int Width() const override { return 800; }
    int Height() const override { return 600; }
    void Present() override {}

    std::vector<engine::PlatformEvent> pending;
};

// Files packed into the build, as a browser has them.
class PackedFiles final : public engine::FileSource {
public:
    // A path that is not in the map gives an empty optional rather than an empty string, so a
    // missing file differs from an empty one.
    std::optional<std::string> Read(std::string_view path) const override {
        const auto found = files.find(std::string(path));
        return found == files.end() ? std::nullopt : std::optional<std::string>(found->second);
    }
    bool Exists(std::string_view path) const override { return files.contains(std::string(path)); }
    std::vector<std::string> List(std::string_view) const override { return {}; }
    std::string Describe(std::string_view path) const override { return "packed:" + std::string(path); }

    std::map<std::string, std::string> files;
};

// Holds the platform's parts but does not boot by itself, so a test can put files in the pack
// first, or build a runtime of its own with other options.
class OnAPlatform : public ::testing::Test {
protected:
    engine::Runtime& Start() {
        engine::RuntimeOptions options;
        options.platform.info.name = "WebGLPlayer";
        options.platform.window = &window;
        options.platform.render = &device;
        options.platform.files = &files;
        options.consoleLog = false;
        runtime.emplace(options);
        return *runtime;
    }

    ScriptedWindow window;
    engine::RecordingRenderDevice device;
    PackedFiles files;
    // Declared last and so destroyed first, while the window, device and files that its options
    // point to still exist.
    std::optional<engine::Runtime> runtime;
};

TEST_F(OnAPlatform, TheWindowGivesTheScreenItsSizeAndItsEventsReachTheFrame) {
    engine::Runtime& engine = Start();
    EXPECT_EQ(engine::Application::Platform(), "WebGLPlayer");
    EXPECT_EQ(engine::Screen::Width(), 800) << "the window's size, before any event";
    EXPECT_EQ(engine::Screen::Height(), 600);

    // Both events arrive in one poll, so a single frame has to apply the press and the new size
    // together.
    window.pending = {{Kind::PointerDown, {10, 20}}, {Kind::Resize, {}, engine::KeyCode::None, 1280, 720}};
    engine.Frame(1.0f / 60.0f);
    EXPECT_TRUE(engine::Input::GetMouseButtonDown(0));
    EXPECT_EQ(engine::Screen::Width(), 1280);
    EXPECT_EQ(device.Width(), 1280) << "the render device hears of the new size";
    EXPECT_EQ(device.Height(), 720);

    window.pending = {{Kind::Quit}};
    // Five frames are asked for, but the first of them hears the quit and ends the run; with the
    // Frame call above, the count stops at 2.
    engine.RunFrames(5);
    EXPECT_TRUE(engine.QuitRequested());
    EXPECT_EQ(engine.GetClock().FrameCount(), 2) << "the frame that heard the quit was the last";
}

// A host that boots the runtime while its window opens attaches the window after the boot.
TEST_F(OnAPlatform, AScreenAttachedAfterTheBootSizesTheScreenAndDrawsFromTheNextFrame) {
    files.files["scenes/Packed.json"] = R"({"objects": [{"name": "FromThePack"}]})";
    engine::RuntimeOptions options;
    options.platform.files = &files;
    options.consoleLog = false;
    engine::Runtime engine(options);
    // Loading a scene needs the file source but no screen, so it works before the window is
    // attached.
    engine.GetScenes().LoadNow("Packed");
    EXPECT_EQ(engine::Screen::Width(), engine::kDefaultScreenWidth) << "no window yet: the headless screen";
    EXPECT_EQ(engine.GetRenderResources(), nullptr);

    engine.AttachScreen(window, device);
    EXPECT_EQ(engine::Screen::Width(), 800);
    EXPECT_EQ(engine::Screen::Height(), 600);
    EXPECT_NE(engine.GetRenderResources(), nullptr);
    window.pending = {{Kind::PointerDown, {10, 20}}};
    engine.Frame(1.0f / 60.0f);
    EXPECT_TRUE(engine::Input::GetMouseButtonDown(0)) << "the window's events reach the frame";
    // One submit for the one frame run since the device was attached.
    EXPECT_EQ(device.Submits(), 1);
    // Attaching the screen keeps the world: the object loaded before it is still there.
    EXPECT_NE(engine.GetWorld().Find("FromThePack"), nullptr);

    ScriptedWindow other;
    EXPECT_THROW(engine.AttachScreen(other, device), std::logic_error) << "a runtime has one screen";
}

TEST_F(OnAPlatform, DataFilesComeFromThePlatformsFileSource) {
    files.files["scenes/Packed.json"] = R"({"objects": [{"name": "FromThePack"}]})";
    files.files["scenes/Broken.json"] = "{";
    engine::Runtime& engine = Start();
    engine.GetScenes().LoadNow("Packed");
    EXPECT_NE(engine.GetWorld().Find("FromThePack"), nullptr);
    // The pack has no such scene, and the request itself throws instead of failing later, when the
    // scene would be swapped.
    EXPECT_THROW(engine.GetScenes().Load("OnDisk"), engine::SceneNotFoundError);
    // A try block instead of EXPECT_THROW, because the message is checked too: it has to name the
    // file that does not parse.
    try {
        engine.GetScenes().Load("Broken");
        FAIL() << "a file that does not parse is an error";
    } catch (const engine::DataError& error) {
        EXPECT_NE(std::string(error.what()).find("assets/scenes/Broken.json"), std::string::npos) << error.what();
    }
}

TEST_F(OnAPlatform, SoundsComeFromThePlatformsFileSourceAndDecodeFromMemory) {
    files.files["sounds/packed.wav"] = testing_support::ToneWav(0.5f);
    files.files["sounds/garbled.ogg"] = "OggS but no sound";
    files.files["templates/speaker.json"] = R"({"objects": [{"name": "Speaker", "components": [
        {"type": "AudioSource", "clip": "sounds/packed"}]}]})";
    // The template names AudioSource by its type string, so the type is registered before the
    // template is read.
    engine::RegisterAudioTypes();
    engine::Runtime& engine = Start();
    engine::AudioSource* source = engine.GetAssets().Template("templates/speaker").GetComponent<engine::AudioSource>();
    ASSERT_NE(source, nullptr);
    ASSERT_NE(source->clip, nullptr) << "the field loads the clip through the world's audio system";
    EXPECT_EQ(engine.GetAudio().Clip("sounds/packed"), source->clip) << "one clip by name";
    const engine::LoadedClip* packed = engine.GetAudio().Load(*source->clip);
    ASSERT_NE(packed, nullptr);
    EXPECT_NEAR(packed->length, 0.5f, 1e-4f);
    // Clip() still gives a clip for the garbled file, since a file of that name is in the pack.
    // The failure to decode shows only in Load, as null, whereas a name with no file at all throws
    // from Clip, as below.
    EXPECT_EQ(engine.GetAudio().Load(*engine.GetAudio().Clip("sounds/garbled")), nullptr)
        << "a file that does not decode";
    EXPECT_THROW(engine.GetAudio().Clip("sounds/click"), std::runtime_error) << "the disk is not asked";
}

}  // namespace
}  // namespace runtime_tests
