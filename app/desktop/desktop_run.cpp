#include "app/desktop/desktop_run.h"

#include <future>
#include <iostream>
#include <stdexcept>

#include "backends/png/png_codec.h"
#include "engine/core/log.h"

namespace midges_app {

BootedGame BootWhileTheWindowOpens(const RunOptions& options, DesktopHost& host) {
    // The platform is taken here: the worker reads nothing of the host while the window opens.
    // The font first, which the window's renderer waits for; two threads in all, one for each
    // core of a small phone.
    std::future<BootedGame> boot =
        std::async(std::launch::async, [&options, platform = host.MakePlatform(), frameTime = host.FixedFrameTime(),
                                        font = host.TakeFontBaking()]() mutable {
            font();
            return BootGame(options, platform, frameTime);
        });
    {
        // The log's sinks are the boot's meanwhile (it adds the runtime's): this thread queues.
        const engine::Log::WorkerThread queued;
        try {
            host.OpenWindow();
        } catch (...) {
            boot.wait();
            throw;
        }
    }
    BootedGame game = boot.get();
    engine::Log::WriteQueued();
    if (game.runtime) {
        const engine::Platform screen = host.MakePlatform();
        game.runtime->AttachScreen(*screen.window, *screen.render);
    }
    return game;
}

int RunOnDesktop(const RunOptions& options, DesktopHost& host, const std::filesystem::path& screenshot) {
    host.SetCapture(!screenshot.empty());
    BootedGame game = BootWhileTheWindowOpens(options, host);
    const int status = PlayGame(options, host, game);
    if (status != 0 || screenshot.empty()) return status;
    if (host.LastFrame().pixels.empty()) {
        std::cerr << "midges: no frame was drawn for the screenshot '" << screenshot.string() << "'\n";
        return 1;
    }
    try {
        backend::WritePng(host.LastFrame(), screenshot.string());
    } catch (const std::runtime_error& error) {
        std::cerr << "midges: " << error.what() << '\n';
        return 1;
    }
    return 0;
}

}  // namespace midges_app
