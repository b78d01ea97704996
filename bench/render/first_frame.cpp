#include "first_frame.h"

#include <GLES3/gl3.h>
#include <unistd.h>

#include <filesystem>
#include <memory>
#include <string>

#include "app/sound/audio_output.h"
#include "app/desktop/desktop_host.h"
#include "app/registration.h"
#include "backends/disk/disk_data_store.h"
#include "engine/runtime/asset_directory.h"
#include "engine/runtime/runtime.h"
#include "engine/runtime/scene_system.h"
#include "game/flow/game_controller.h"

namespace bench_render {
namespace {

// Ends the run once a frame of the start screen has been presented, and says so.
class UntilStartScreen final : public midges_app::FrameDriver {
public:
    void BeforeFrame(engine::Runtime&, int) override {}
    void AfterRun(engine::Runtime&) override {
        glFinish();
        _written = write(STDOUT_FILENO, "1", 1) == 1;
    }
    bool Finished() const override {
        const midges::GameController* game = midges::GameController::Instance();
        return game != nullptr && game->GameState() == midges::GameState::TapToStart;
    }
    bool Written() const { return _written; }

private:
    bool _written = false;
};

}  // namespace

// The window's start as the program makes it: the host offscreen, the saved data, the sound
// output, and the boot into the scene Game until it waits for the tap.
int PresentStartScreen() {
    const std::filesystem::path data =
        std::filesystem::temp_directory_path() / ("midges-bench-first-frame-" + std::to_string(getpid()));
    int status = 1;
    {
        midges_app::DesktopHost host({.assetDirectory = engine::DefaultAssetDirectory(), .offscreen = true});
        midges_app::RegisterAllTypes();
        backend::DiskDataStore store(data);
        engine::RuntimeOptions options;
        options.platform = host.MakePlatform();
        options.dataStore = &store;
        options.consoleLog = false;
        const std::unique_ptr<engine::AudioDevice> output = midges_app::OpenAudioOutput();
        options.platform.audio = output.get();
        engine::Runtime runtime(options);
        runtime.GetScenes().LoadNow("InitScene");
        UntilStartScreen driver;
        host.Run(runtime, std::nullopt, &driver);
        status = driver.Written() ? 0 : 1;
    }
    std::error_code ignored;
    std::filesystem::remove_all(data, ignored);
    return status;
}

}  // namespace bench_render
