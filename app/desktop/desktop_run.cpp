/*
 * Runs the game with capture on only when a screenshot path is given, then writes the last
 * captured frame as PNG.
 */
#include "app/desktop/desktop_run.h"

#include <iostream>
#include <stdexcept>

#include "backends/png/png_codec.h"

namespace midges_app {

int RunOnDesktop(const RunOptions& options, DesktopHost& host, const std::filesystem::path& screenshot) {
    host.SetCapture(!screenshot.empty());
    const int status = RunGame(options, host);
    // A failed run keeps its own exit status, and no picture is written for it.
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
