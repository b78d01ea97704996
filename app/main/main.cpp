// midges: the game, in a window when there is a display, else (or with --headless) the frame
// loop without one; both can write a trace, and --screenshot renders offscreen without a display.

#include <CLI/CLI.hpp>
#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <charconv>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <system_error>

#include "app/game_run.h"
#include "app/progress_commands.h"
#include "app/saved_data.h"
#if MIDGES_DESKTOP
#include "app/desktop/desktop_run.h"
#endif
#ifndef MIDGES_WINDOW_PROGRAM
#include "app/sound/audio_output.h"
#endif

namespace {

constexpr const char* kVersion = MIDGES_VERSION;

// A variable that is set but empty counts as no display, so `DISPLAY= midges` takes the path
// without a window unless WAYLAND_DISPLAY has a value. Builds with neither the desktop code nor a
// separate window program don't call this, hence the attribute.
[[maybe_unused]] bool HasDisplay() {
    for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY"}) {
        if (const char* value = std::getenv(name); value != nullptr && *value != '\0') return true;
    }
    return false;
}

// A folder of its own for the demo's saved data, removed with the object.
class DemoDataFolder {
public:
    DemoDataFolder() = default;
    // A copy would remove the same folder a second time, possibly while the other object's run
    // still uses it.
    DemoDataFolder(const DemoDataFolder&) = delete;
    DemoDataFolder& operator=(const DemoDataFolder&) = delete;
    ~DemoDataFolder() {
        // The error_code overload reports a failed removal through its argument instead of
        // throwing a filesystem error out of the destructor. The path is empty when Make was not
        // called or failed, and then nothing is removed.
        std::error_code ignored;
        if (!_path.empty()) std::filesystem::remove_all(_path, ignored);
    }

    // Empty, with the reason on standard error, when none can be made.
    std::filesystem::path Make() {
        std::error_code error;
        std::string pattern = (std::filesystem::temp_directory_path(error) / "midges-demo-XXXXXX").string();
        // mkdtemp replaces the six X characters in place, so it needs the string's own writable
        // buffer, and `pattern` then holds the real name. _path is set only on success, which
        // keeps the destructor to a folder made here.
        if (!error && ::mkdtemp(pattern.data()) != nullptr) return _path = pattern;
        std::cerr << "midges: cannot make a temporary data folder for the demo (" << std::strerror(errno) << ")\n";
        return {};
    }

private:
    std::filesystem::path _path;
};

// With nobody at a window, the player stand-in plays, as scripts/play.sh shows it: in a data
// folder of its own unless one is given, so that the demo's wins are not the player's. False
// when the demo cannot play.
bool PlayDemoUnlessDriven(midges_app::RunOptions& options, std::ostream& report, DemoDataFolder& folder) {
    if (options.autoplay || !options.inputScript.empty()) return true;
    midges_app::AttemptsOptions demo;
    demo.attempts = 3;
    demo.seed = options.seed;
    demo.report = &report;
    options.autoplay = demo;
    // The demo's length is set by its three attempts; the default of 600 frames would otherwise
    // remain as a limit on them.
    options.frames.reset();
    if (!options.dataDirectory.empty()) return true;
    options.dataDirectory = folder.Make();
    if (options.dataDirectory.empty()) return false;
    std::cerr << "midges: the demo plays in a temporary data folder, " << options.dataDirectory.string()
              << ", removed afterwards; the saved progress is left as it is\n";
    return true;
}

// Digits alone: the option's own conversion skips spaces, takes a sign, clamps what is too large
// and reads nothing as 0.
uint64_t ParseSeed(const std::string& text) {
    uint64_t seed = 0;
    // from_chars skips no spaces and takes no plus sign, and it stops at the first character that
    // isn't a digit: for "12x" it yields 12 with `end` at the x, which the comparison of `end`
    // with the text's end below turns into an error.
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), seed);
    // Tested first so that a number that is only too large, such as 18446744073709551616, gets its
    // own message instead of being called no seed at all.
    if (error == std::errc::result_out_of_range) {
        throw CLI::ValidationError("--seed", "'" + text + "' is past the largest seed, 18446744073709551615");
    }
    if (text.empty() || text[0] < '0' || text[0] > '9' || error != std::errc() || end != text.data() + text.size()) {
        throw CLI::ValidationError("--seed", "'" + text +
                                                 "' is not a seed: a whole number from 0 to 18446744073709551615, "
                                                 "in digits alone");
    }
    return seed;
}

// Why `path` cannot be written, found by opening it as the run will, before the run: a file that
// was not there is removed again.
std::optional<std::string> UnwritableReason(const std::string& path) {
    std::error_code ignored;
    // Has to be asked before the open, because O_CREAT makes the file and the answer would then be
    // yes for every path that can be written.
    const bool existed = std::filesystem::exists(path, ignored);
    // Opened for appending and without O_TRUNC, so a file that already exists keeps its contents
    // through this test.
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0644);
    if (fd < 0) return std::string(std::strerror(errno));
    ::close(fd);
    if (!existed) std::filesystem::remove(path, ignored);
    return std::nullopt;
}

#ifdef MIDGES_WINDOW_PROGRAM
// Runs the window program beside this one with the same arguments; returns only when it cannot.
int RunWindowProgram(char** argv) {
    std::error_code ignored;
    // The link names the running executable itself, so the neighbour is found even when the
    // program was started through PATH or from another folder. On success execv replaces this
    // process and the lines after it never run.
    const std::filesystem::path program =
        std::filesystem::read_symlink("/proc/self/exe", ignored).parent_path() / MIDGES_WINDOW_PROGRAM;
    ::execv(program.c_str(), argv);
    std::cerr << "midges: cannot start " << program.string() << " (" << std::strerror(errno) << ")\n";
    return 1;
}
#endif

#if MIDGES_DESKTOP
// The run's exit status; empty, with one line on standard error ending in `then`, when no window
// can be had.
std::optional<int> RunInWindow(const midges_app::RunOptions& options, bool offscreen, const std::string& screenshot,
                               std::string_view then) {
    try {
        // The host is local to the try block: when the run throws, it is destroyed before the
        // handler prints, so the headless fallback starts with the host already gone.
        midges_app::DesktopHost host({.assetDirectory = midges_app::AssetDirectoryOf(options),
                                      .offscreen = offscreen,
                                      .frameTime = options.frameTime});
        return midges_app::RunOnDesktop(options, host, screenshot);
    } catch (const std::runtime_error& error) {
        std::cerr << "midges: cannot open a window (" << error.what() << ")" << then << '\n';
        // Empty is kept apart from any exit status, so a run that ended with a failure status is
        // not mistaken for a missing window and played again.
        return std::nullopt;
    }
}
#endif

}  // namespace

int main(int argc, char** argv) {
    CLI::App app{"Midges: steer a swarm of midges through gates and blocks to the finish.", "midges"};
    app.set_version_flag("--version", std::string("midges ") + kVersion);

    midges_app::RunOptions options;
    // Holds the default apart from options.frames, which is optional. Whether the player gave a
    // number can't be told from the value 600, so the option's count is asked later.
    int frames = 600;
    bool headless = false;
    std::string tracePath;
    std::string assets;
    app.add_flag("--headless", headless,
                 "Run without a window at a fixed frame time (by default the game opens a window when there is a "
                 "display, else plays the headless demo)");
    std::string screenshot;
    app.add_option("--screenshot", screenshot,
                   "Write the last frame drawn as a PNG FILE (in the window, or rendered offscreen with --headless "
                   "or without a display)");
    CLI::Option* framesOption =
        app.add_option("--frames", frames,
                       "Number of frames to run (default 600 headless, none in a window; with --autoplay: at most)")
            ->check(CLI::Range(0, 100000000));
    // The ValidationError that ParseSeed throws is a ParseError, so a bad seed ends in the handler
    // around parse with status 2, like any other bad argument.
    app.add_option_function<std::string>(
           "--seed", [&options](const std::string& text) { options.seed = ParseSeed(text); },
           "Seed of the random source: a whole number from 0 to 18446744073709551615")
        ->type_name("UINT");
    app.add_option("--scene", options.scene, "Scene to start in")->check([](const std::string& name) {
        return name.empty() ? std::string("scene name is empty") : std::string();
    });
    app.add_option("--trace", tracePath, "Write the trace as JSON lines to FILE, or - for standard output");
    app.add_option("--frame-time", options.frameTime,
                   "Seconds per frame of a headless or offscreen run (a window's come from the clock)")
        ->check(CLI::Range(0.0001, 1.0));
    app.add_option("--assets", assets, "Folder of the game's data files")->check(CLI::ExistingDirectory);
    app.add_flag("--verbose", options.verbose,
                 "Print the log's information lines on standard error too, not only its warnings and errors "
                 "(the trace keeps every line)");
    bool sound = false;
    app.add_flag("--sound", sound,
                 "Play the sounds on the audio output (a window always does; headless runs are silent otherwise)");
    std::string dataDirectory;
    app.add_option("--data-dir", dataDirectory, "Folder of the player's saved progress");
    app.add_option("--probe-host", options.probeHost,
                   "Turn the network monitor on, probing HOST (a headless run asks a scripted probe "
                   "and sends nothing)")
        ->check([](const std::string& host) { return host.empty() ? std::string("probe host is empty") : std::string(); });

    std::string inputScript;
    CLI::Option* inputOption = app.add_option(
        "--input", inputScript, "Play the pointer events of a script FILE (format: app/input_script.h)");
    bool autoplay = false;
    bool careless = false;
    midges_app::AttemptsOptions attempts;
    // Excluding works both ways in CLI11, so this one call also rejects --input given together
    // with --autoplay, whichever comes first on the command line.
    CLI::Option* autoplayOption =
        app.add_flag("--autoplay", autoplay,
                     "Let the player stand-in play (also in a window), one line printed per attempt")
            ->excludes(inputOption);
    bool idle = false;
    bool keepLeft = false;
    bool keepRight = false;
    CLI::Option* carelessOption =
        app.add_flag("--careless", careless, "The stand-in keeps to one side whatever lies there")
            ->needs(autoplayOption);
    CLI::Option* idleOption = app.add_flag("--idle", idle, "The stand-in taps once to start and never steers")
                                  ->needs(autoplayOption)
                                  ->excludes(carelessOption);
    CLI::Option* keepLeftOption =
        app.add_flag("--keep-left", keepLeft, "The stand-in holds the swarm against the left bound")
            ->needs(autoplayOption)
            ->excludes(carelessOption)
            ->excludes(idleOption);
    // Each style excludes the ones declared before it, which covers every pair of the four. A new
    // style has to exclude all of them too, or the choice of style further down would silently
    // prefer one.
    app.add_flag("--keep-right", keepRight, "The stand-in holds the swarm against the right bound")
        ->needs(autoplayOption)
        ->excludes(carelessOption)
        ->excludes(idleOption)
        ->excludes(keepLeftOption);
    // Written straight into `attempts`, which reaches the run only when --autoplay copies it into
    // the options.
    app.add_option("--attempts", attempts.attempts, "Attempts the stand-in plays (default 1)")
        ->check(CLI::Range(1, 1000000))
        ->needs(autoplayOption);
    app.add_option("--time-limit", attempts.timeLimitSeconds,
                   "Seconds of game time after which an attempt counts as a timeout (default 180)")
        ->check(CLI::Range(0.1, 100000.0))
        ->needs(autoplayOption);

    bool progress = false;
    bool resetProgress = false;
    app.add_flag("--progress", progress, "Print the stored level index and level counter");
    app.add_flag("--reset-progress", resetProgress, "Remove the stored level progress (asks nothing)");

    try {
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

#ifdef MIDGES_WINDOW_PROGRAM
    // This build leaves windows, screenshots and sound to the window program: `--headless --sound`
    // is handed over, plain `--headless` stays here. The hand-over comes before any output file is
    // touched, since the other program gets the same arguments and does that work itself. The
    // progress commands need neither window nor sound and stay here.
    const bool windowOrSound = !screenshot.empty() || sound || (!headless && HasDisplay());
    if (windowOrSound && !progress && !resetProgress) return RunWindowProgram(argv);
#else
    if (sound) options.openSound = &midges_app::OpenAudioOutput;
#endif
    if (progress || resetProgress) {
        std::optional<backend::DiskDataStore> data = midges_app::SavedData(dataDirectory, std::cerr);
        if (!data) return 1;
        return resetProgress ? midges_app::ResetProgress(*data, std::cout, std::cerr)
                             : midges_app::PrintProgress(*data, std::cout, std::cerr);
    }
    // Both paths are tried before the run, so a mistyped folder is reported at once instead of
    // after the last frame. A dash is passed over because --trace takes it as standard output.
    for (const auto& [option, path] : {std::pair{"--screenshot", screenshot}, std::pair{"--trace", tracePath}}) {
        if (path.empty() || path == "-") continue;
        if (const std::optional<std::string> reason = UnwritableReason(path)) {
            std::cerr << "midges: " << option << ": cannot write '" << path << "': " << *reason << '\n';
            return 2;
        }
    }
    // Only --autoplay without --frames leaves the run unlimited: `--autoplay --frames 900` gives
    // 900, and a run with neither gives 600.
    options.frames = autoplay && framesOption->count() == 0 ? std::nullopt : std::optional<int>(frames);
    options.inputScript = inputScript;
    options.assetDirectory = assets;
    options.dataDirectory = dataDirectory;
    // Lives in main's own scope because options.trace points at it until the run has ended.
    std::ofstream traceFile;
    if (tracePath == "-") {
        options.trace = &std::cout;
    } else if (!tracePath.empty()) {
        // This open empties an existing file, which the earlier test left as it was; an old trace
        // is therefore lost only once all the arguments have passed.
        traceFile.open(tracePath);
        if (!traceFile) {
            std::cerr << "midges: --trace: cannot write '" << tracePath << "': " << std::strerror(errno) << '\n';
            return 2;
        }
        options.trace = &traceFile;
    }
    // The attempt lines stay out of a trace written to standard output.
    std::ostream& report = options.trace == &std::cout ? std::cerr : std::cout;
    if (autoplay) {
        // The options exclude each other, so at most one of these flags is set and the order of
        // the tests doesn't matter.
        attempts.style = careless    ? midges_app::PlayStyle::Careless
                         : idle      ? midges_app::PlayStyle::Idle
                         : keepLeft  ? midges_app::PlayStyle::KeepLeft
                         : keepRight ? midges_app::PlayStyle::KeepRight
                                     : midges_app::PlayStyle::Good;
        attempts.seed = options.seed;
        attempts.report = &report;
        // Copied as a whole, so every field must be set by now; a later change to `attempts` would
        // not reach the run.
        options.autoplay = attempts;
    }
    // Declared here and not beside the demo, so the folder outlasts the run that saves into it and
    // is removed when main returns.
    DemoDataFolder demoFolder;
#if MIDGES_DESKTOP
    if (!headless && HasDisplay()) {
        // A copy, so that if no window opens the headless demo starts from options without the
        // window's sound or its lifted frame limit.
        midges_app::RunOptions windowed = options;
        if (framesOption->count() == 0) windowed.frames.reset();
        windowed.openSound = &midges_app::OpenAudioOutput;
        // Any status from the window run, failures included, ends the program; only an empty
        // result goes on to the demo.
        if (const std::optional<int> status = RunInWindow(windowed, false, screenshot, "; playing the headless demo")) {
            return *status;
        }
        if (!PlayDemoUnlessDriven(options, report, demoFolder)) return 1;
    } else if (!headless) {
        std::cerr << "midges: no display; playing the headless demo\n";
        if (!PlayDemoUnlessDriven(options, report, demoFolder)) return 1;
    }
    if (screenshot.empty()) return midges_app::RunHeadless(options);
    // Offscreen there is nothing to fall back on: the message gets no ending, and a missing host
    // becomes status 1.
    return RunInWindow(options, true, screenshot, "").value_or(1);
#else
    if (!screenshot.empty()) {
        std::cerr << "midges: --screenshot needs the window, and this build has none (MIDGES_DESKTOP=OFF)\n";
        return 2;
    }
    // Where a separate window program exists, a run without --headless gets this far only when no
    // display was found, as it would otherwise have been handed over; hence the two messages.
    if (!headless) {
#ifdef MIDGES_WINDOW_PROGRAM
        std::cerr << "midges: no display; playing the headless demo\n";
#else
        std::cerr << "midges: this build has no window (MIDGES_DESKTOP=OFF); playing the headless demo\n";
#endif
        if (!PlayDemoUnlessDriven(options, report, demoFolder)) return 1;
    }
    return midges_app::RunHeadless(options);
#endif
}
