#include "first_frame.h"

#include <GLES3/gl3.h>
#include <unistd.h>

#include <filesystem>
#include <memory>
#include <string>

#include "app/desktop/desktop_run.h"
#include "app/sound/audio_output.h"
#include "engine/runtime/asset_directory.h"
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

// The window's start as the program makes it (app/desktop/desktop_run.h): the host offscreen,
// the boot with the saved data and the sound output on a worker while the window opens, then the
// frames until the game waits for the tap.
int PresentStartScreen() {
    const std::filesystem::path data =
        std::filesystem::temp_directory_path() / ("midges-bench-first-frame-" + std::to_string(getpid()));
    int status = 1;
    {
        midges_app::DesktopHost host({.assetDirectory = engine::DefaultAssetDirectory(), .offscreen = true});
        midges_app::RunOptions options;
        options.dataDirectory = data;
        options.openSound = &midges_app::OpenAudioOutput;
        midges_app::BootedGame game = midges_app::BootWhileTheWindowOpens(options, host);
        UntilStartScreen driver;
        if (game.status == 0) host.Run(*game.runtime, std::nullopt, &driver);
        status = driver.Written() ? 0 : 1;
    }
    std::error_code ignored;
    std::filesystem::remove_all(data, ignored);
    return status;
}

}  // namespace bench_render
