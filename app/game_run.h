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
#include "backends/disk/disk_data_store.h"
#include "engine/platform/audio_device.h"
#include "engine/platform/data_store.h"
#include "engine/runtime/runtime.h"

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

// A run in two halves, for a host that opens its window while the game boots on another thread:
// the runtime made on `platform` and its start scene loaded, then the frames on the host. The
// boot touches nothing of the host's but the devices in `platform`; `frameTime` is the host's
// FixedFrameTime.
// Each part lives on the heap, where the runtime finds it, so the game moves between threads.
struct BootedGame {
    std::unique_ptr<backend::DiskDataStore> disk;
    std::unique_ptr<engine::AudioDevice> output;
    std::unique_ptr<engine::Runtime> runtime;  // empty when the boot stopped before it
    std::unique_ptr<FrameDriver> driver;
    int status = 0;  // not 0: the boot failed, said why, and the run ends with it
};
BootedGame BootGame(const RunOptions& options, engine::Platform platform, std::optional<float> frameTime);
// The exit status as RunGame's.
int PlayGame(const RunOptions& options, Host& host, BootedGame& game);

// The asset folder of a run: the given one, else the default.
std::filesystem::path AssetDirectoryOf(const RunOptions& options);

}  // namespace midges_app
