// midges: the game. Until the window arrives every run is headless and prints its trace.

#include <CLI/CLI.hpp>

#include <fstream>
#include <iostream>
#include <memory>

#include "app/headless_run.h"
#include "engine/runtime/runtime.h"
#include "framework/data/progress_commands.h"

namespace {

constexpr const char* kVersion = MIDGES_VERSION;

}  // namespace

int main(int argc, char** argv) {
    CLI::App app{"Midges: steer a swarm of midges through gates and blocks to the finish.", "midges"};
    app.set_version_flag("--version", std::string("midges ") + kVersion);

    midges_app::HeadlessOptions options;
    // Decides only whether the notice below is printed: the run itself is headless either way.
    bool headless = false;
    std::string tracePath;
    std::string assets;
    app.add_flag("--headless", headless, "Run without a window at a fixed frame time");
    app.add_option("--frames", options.frames, "Number of frames to run")->check(CLI::Range(0, 100000000));
    app.add_option("--seed", options.seed, "Seed of the random source");
    // A CLI11 check returns the error text, and an empty string means the value is accepted.
    app.add_option("--scene", options.scene, "Scene to start in")->check([](const std::string& name) {
        return name.empty() ? std::string("scene name is empty") : std::string();
    });
    app.add_option("--trace", tracePath, "Write the trace as JSON lines to FILE, or - for standard output");
    app.add_option("--frame-time", options.frameTime, "Seconds per frame of a headless run")
        ->check(CLI::Range(0.0001, 1.0));
    app.add_option("--assets", assets, "Folder of the game's data files")->check(CLI::ExistingDirectory);
    std::string dataDirectory;
    app.add_option("--data-dir", dataDirectory, "Folder of the player's saved progress");

    bool progress = false;
    bool resetProgress = false;
    app.add_flag("--progress", progress, "Print the stored level index and level counter");
    app.add_flag("--reset-progress", resetProgress, "Remove the stored level progress (asks nothing)");

    try {
        // CLI11 reports --help and --version by throwing. Both types derive from ParseError, so
        // they must be caught before it, or asking for help would end with status 2.
        app.parse(argc, argv);
    } catch (const CLI::CallForHelp&) {
        std::cout << app.help();
        return 0;
    } catch (const CLI::CallForVersion&) {
        std::cout << app.version() << '\n';
        return 0;
    } catch (const CLI::ParseError& error) {
        std::cerr << "midges: " << error.what() << " (see midges --help)\n";
        return 2;
    }

    // Handled before the trace file is opened, so `--progress --trace FILE` neither creates nor
    // empties FILE. Given both flags, the reset wins and nothing is printed by PrintProgress.
    if (progress || resetProgress) {
        engine::RuntimeOptions runtimeOptions;
        runtimeOptions.dataDirectory = dataDirectory;
        // Without --assets the field keeps the default that RuntimeOptions gives it, instead of
        // being overwritten with an empty path.
        if (!assets.empty()) runtimeOptions.assetDirectory = assets;
        runtimeOptions.consoleLog = false;
        engine::Runtime runtime(runtimeOptions);
        return resetProgress ? tarnel::ResetProgress(runtime, std::cout) : tarnel::PrintProgress(runtime, std::cout);
    }
    if (!headless) std::cerr << "midges: no window yet; running headless\n";
    options.assetDirectory = assets;
    options.dataDirectory = dataDirectory;
    // Declared outside the branches because options.trace keeps a plain pointer to it: the stream
    // has to live until RunHeadless returns.
    std::ofstream traceFile;
    if (tracePath == "-") {
        options.trace = &std::cout;
    } else if (!tracePath.empty()) {
        traceFile.open(tracePath);
        // A trace that can't be opened stops the run before its first frame, with the same status
        // 2 as a bad argument.
        if (!traceFile) {
            std::cerr << "midges: cannot write the trace file '" << tracePath << "'\n";
            return 2;
        }
        options.trace = &traceFile;
    }
    return midges_app::RunHeadless(options);
}
