/*
 * Turns run options into a process exit status in two halves. The boot gathers the store, sound
 * output, runtime and driver into one BootedGame and loads the start scene; the play half then
 * runs the frames on the host. Loading and playing both go through StatusOf, which traces a thrown
 * failure and maps it to a status. A boot status other than 0 makes the play half return at once,
 * so the host runs no frames.
 */
#include "app/game_run.h"

#include <exception>
#include <iostream>
#include <memory>
#include <optional>

#include "app/headless_host.h"
#include "app/input_script.h"
#include "app/registration.h"
#include "app/saved_data.h"
#include "app/script_player.h"
#include "engine/assets/assets.h"
#include "engine/core/log.h"
#include "engine/prefs/preference_store.h"
#include "engine/runtime/asset_directory.h"
#include "engine/runtime/runtime.h"
#include "engine/runtime/scene_system.h"
#include "engine/runtime/trace.h"
#include "engine/scene/world.h"
#include "engine/time/clock.h"
#include "framework/boot/initializer.h"
#include "framework/boot/tarnel_settings.h"
#include "framework/scenes/scene_name.h"

namespace midges_app {
namespace {

constexpr const char* kBootScene = "InitScene";

int Fail(const std::exception& error, int status) {
    engine::Trace::Emit("run_failed", {{"error", error.what()}});
    std::cerr << "midges: " << error.what() << '\n';
    return status;
}

// Runs `step`: 0, or the exit status of the failure it threw, traced and said.
template <class Step>
int StatusOf(Step step) {
    // The two kinds of bad input come before std::exception, their base, which would otherwise
    // catch them and turn status 2 into 1.
    try {
        step();
    } catch (const InputScriptError& error) {
        return Fail(error, 2);
    } catch (const engine::SceneNotFoundError& error) {
        return Fail(error, 2);
    } catch (const std::exception& error) {
        return Fail(error, 1);
    }
    return 0;
}

std::unique_ptr<FrameDriver> DriverFor(const RunOptions& options, engine::Runtime& runtime) {
    // Autoplay wins when a script is given as well; the script is then not even read. With
    // neither, the null driver leaves the input to the host.
    if (options.autoplay) return std::make_unique<AttemptsRun>(*options.autoplay, runtime);
    if (!options.inputScript.empty()) {
        // Parses the whole script now, so a bad line ends the run during the boot with status 2,
        // before a frame has run.
        return std::make_unique<ScriptPlayer>(LoadInputScript(options.inputScript),
                                              options.inputScript.string());
    }
    return nullptr;
}

// A game scene needs the framework's services: the boot runs first and opens it.
std::string StartScene(const std::string& scene) {
    tarnel::SceneName game{};
    // A name that is not a SceneName goes to the scene loader unchanged, and so does the boot
    // scene itself, which then keeps the first scene it already has.
    if (scene == kBootScene || !engine::TryParseEnum(scene, game)) return scene;
    tarnel::Initializer::SetFirstScene(game);
    return kBootScene;
}

// Before the boot reads the settings.
void ProbeHost(const std::string& host) {
    const std::shared_ptr<tarnel::TarnelSettings>& settings = tarnel::TarnelSettings::Instance();
    settings->networkProbeHost = host;
    settings->networkManagerEnabled = true;
}

// Every change the run made to the saved data, on disk at last; else one line saying why.
bool ProgressSaved(engine::Runtime& runtime) {
    engine::PreferenceStore& store = runtime.GetPreferences();
    // A Save that reports failure still counts as success when nothing is left unsaved.
    if (store.Save() || !store.Unsaved()) return true;
    std::cerr << "midges: progress not saved: "
              << (store.AccessProblem().empty() ? "the commits to [" + store.File().string() + "] failed"
                                                : store.AccessProblem())
              << '\n';
    return false;
}

// Without its settings the boot has no first scene to change to: the run would stay in the
// start-up scene for good.
void RequireSettings(const engine::FileSource& files) {
    const std::string relative = engine::Assets::ResourceFile(tarnel::TarnelSettings::ResourcesPath);
    // Throws a plain runtime_error, which StatusOf turns into status 1: a broken installation, not
    // bad input.
    if (!files.Exists(relative)) {
        throw std::runtime_error("the game's settings " + files.Describe(relative) +
                                 " are missing; without them it never leaves its start-up scene");
    }
}

}  // namespace

std::filesystem::path AssetDirectoryOf(const RunOptions& options) {
    return options.assetDirectory.empty() ? engine::DefaultAssetDirectory() : options.assetDirectory;
}

int RunHeadless(const RunOptions& options) {
    HeadlessHost host(AssetDirectoryOf(options), options.frameTime);
    return RunGame(options, host);
}

int RunGame(const RunOptions& options, Host& host) {
    // The host made the devices in the platform, so it must outlive this game, as it does here.
    BootedGame game = BootGame(options, host.MakePlatform(), host.FixedFrameTime());
    return PlayGame(options, host, game);
}

BootedGame BootGame(const RunOptions& options, engine::Platform platform, std::optional<float> frameTime) {
    BootedGame game;
    const std::filesystem::path assets = AssetDirectoryOf(options);
    // The overload taking an error code does not throw: a path that is missing or cannot be
    // examined gives false and ends here, with status 1 and no runtime made.
    if (std::error_code error; !std::filesystem::is_directory(assets, error)) {
        std::cerr << "midges: no asset folder at '" << assets.string()
                  << "' (name one with --assets or MIDGES_ASSET_DIR)\n";
        game.status = 1;
        return game;
    }
    RegisterAllTypes();
    // The disk store is opened just when the host brings no store of its own, so a page's run does
    // not touch the data folder.
    if (options.dataStore == nullptr) {
        std::optional<backend::DiskDataStore> disk = SavedData(options.dataDirectory, std::cerr);
        if (!disk) {
            game.status = 1;
            return game;
        }
        game.disk = std::make_unique<backend::DiskDataStore>(std::move(*disk));
    }
    engine::RuntimeOptions runtimeOptions;
    runtimeOptions.platform = platform;
    runtimeOptions.dataStore = options.dataStore != nullptr ? options.dataStore : &*game.disk;
    runtimeOptions.seed = options.seed;
    runtimeOptions.trace = options.trace;
    runtimeOptions.consoleLevel = options.verbose ? engine::LogLevel::Info : engine::LogLevel::Warning;
    game.output = options.openSound != nullptr ? options.openSound() : nullptr;
    // Replaces any audio device the platform came with, by null when no sound output was opened.
    runtimeOptions.platform.audio = game.output.get();
    // The runtime is handed plain pointers to the store and the output. BootedGame declares both
    // before the runtime, so they are destroyed after it; keep that order.
    game.runtime = std::make_unique<engine::Runtime>(runtimeOptions);
    // A JSON null for frameTime means the clock times the frames, and for frames that there is no
    // limit.
    engine::Trace::Emit("run_started",
                        {{"seed", options.seed},
                         {"frameTime", frameTime ? nlohmann::json(*frameTime) : nlohmann::json()},
                         {"frames", options.frames ? nlohmann::json(*options.frames) : nlohmann::json()},
                         {"scene", options.scene}});
    game.status = StatusOf([&] {
        // Checked first: with the settings missing and a bad script too, the run reports the
        // settings and ends with 1, not 2. Needs a platform whose file source is set.
        RequireSettings(*platform.files);
        game.driver = DriverFor(options, *game.runtime);
        if (!options.probeHost.empty()) ProbeHost(options.probeHost);
        game.runtime->GetScenes().LoadNow(StartScene(options.scene));
    });
    return game;
}

int PlayGame(const RunOptions& options, Host& host, BootedGame& game) {
    if (game.status != 0) return game.status;
    engine::Runtime& runtime = *game.runtime;
    // A failure while playing returns from here, so the trace ends with run_failed and has no
    // run_ended.
    if (const int status = StatusOf([&] { host.Run(runtime, options.frames, game.driver.get()); }); status != 0) {
        return status;
    }
    // The frame loop saves the preferences as it ends but ignores the result; this second save is
    // the one that decides the exit status.
    const bool saved = ProgressSaved(runtime);
    engine::Trace::Emit("run_ended", {{"frames", runtime.GetClock().FrameCount()},
                                      {"time", runtime.GetClock().Time()},
                                      {"objects", runtime.GetWorld().ObjectCount()},
                                      {"saved", saved}});
    return saved ? 0 : kProgressNotSaved;
}

}  // namespace midges_app
