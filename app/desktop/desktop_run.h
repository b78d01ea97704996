#pragma once
// A run of the game on the desktop host; with a screenshot path, the last frame drawn is
// written there as PNG when the run ends, whatever ended it.

#include <filesystem>

#include "app/desktop/desktop_host.h"
#include "app/game_run.h"

namespace midges_app {

// The process exit status, as RunGame's; 1 also when the screenshot cannot be written.
int RunOnDesktop(const RunOptions& options, DesktopHost& host, const std::filesystem::path& screenshot);

}  // namespace midges_app
