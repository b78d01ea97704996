#pragma once
// A run of the game on a host: the frame loop with a seeded random source, writing the trace of
// what happens. Input comes from the window, from nobody, from a script of pointer events, or
// from the player stand-in playing a number of attempts.

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <ostream>
#include <string>

#include "app/attempts_run.h"
#include "app/host.h"
#include "engine/platform/audio_device.h"
#include "engine/platform/data_store.h"

namespace midges_app {

struct RunOptions {
    // Empty: no limit (an autoplay run ends with its attempts).
    std::optional<int> frames = 600;
    uint64_t seed = 0;
    std::string scene = "InitScene";
    // Of a headless or offscreen run; in a window each frame's time comes from the clock.
    float frameTime = 1.0f / 60.0f;
    std::filesystem::path assetDirectory;
    // Empty: the XDG data directory named after the game.
    std::filesystem::path dataDirectory;
    // Set: the host's own store (a page's IndexedDB) in place of the folder.
    engine::DataStore* dataStore = nullptr;
    std::ostream* trace = nullptr;
    // At most one of the two.
    std::filesystem::path inputScript;
    std::optional<AttemptsOptions> autoplay;
    // Set: opens the sound output the sounds play on (app/sound/); else the silent device keeps
    // their timing.
    std::unique_ptr<engine::AudioDevice> (*openSound)() = nullptr;
    // Set: the network monitor is on and probes this host, whatever the settings asset says.
    std::string probeHost;
    // The console shows the log's information lines too, not only its warnings and errors.
    bool verbose = false;
};

// Of a run that played to its end but could not save every change it made to the saved data.
inline constexpr int kProgressNotSaved = 3;

// Both return the process exit status: 0, 1 for a failed run (the game's settings missing
// among them), 2 for bad input (a scene that
// does not exist, an input script that does not parse), kProgressNotSaved. RunGame ignores
// frameTime: the host was made with it.
int RunGame(const RunOptions& options, Host& host);
int RunHeadless(const RunOptions& options);

// The asset folder of a run: the given one, else the default.
std::filesystem::path AssetDirectoryOf(const RunOptions& options);

}  // namespace midges_app
