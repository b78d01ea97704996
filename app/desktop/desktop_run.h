#pragma once
// A run of the game on the desktop host: the game boots on a worker thread while this one opens
// the window, makes the GL context and compiles the renderer's programs, so the first frame
// waits for the longer of the two and not for both. With a screenshot path, the last frame drawn
// is written there as PNG when the run ends, whatever ended it.

#include <filesystem>

#include "app/desktop/desktop_host.h"
#include "app/game_run.h"

namespace midges_app {

// The game booted (BootGame) on a worker thread while this thread opens `host`'s window, with the
// window and its renderer attached to the runtime once both are done. Throws OpenWindow's
// std::runtime_error, once the boot has ended and its game is dropped.
BootedGame BootWhileTheWindowOpens(const RunOptions& options, DesktopHost& host);

// The process exit status, as RunGame's; 1 also when the screenshot cannot be written. `host`'s
// window is not open yet. Throws std::runtime_error when it does not open, as
// BootWhileTheWindowOpens.
int RunOnDesktop(const RunOptions& options, DesktopHost& host, const std::filesystem::path& screenshot);

}  // namespace midges_app
