/*
 * Runs the built game as a child process and judges it from outside, by exit status, printed text,
 * trace lines and the files it leaves. Most tests build a shell command line, hand it to one
 * helper that waits for the run to end, and check the status and text it returns; two further
 * helpers turn that text into library paths or parsed trace events. Statuses follow one scheme
 * here: 0 for a run that went through, 2 for a refused command line, 1 for a run that failed on
 * its data. Runs that get as far as playing are given temporary data folders, so that saved
 * progress does not pass from test to test.
 */
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "backends/disk/disk_data_store.h"
#include "engine/prefs/preference_store.h"
#include "engine/runtime/asset_directory.h"
#include "engine/runtime/runtime.h"
#include "support/runtime_fixture.h"

namespace {

struct Outcome {
    int status;
    std::string out;
};

// Runs the game with `arguments`; what is read is stdout with stderr folded in, unless
// `streams` redirects them otherwise.
Outcome Midges(const std::string& arguments, const char* streams = "2>&1", const std::string& binary = MIDGES_BINARY) {
    // A shell reads this line, so callers must quote empty values and spaces themselves, and
    // `binary` may carry variable assignments in front. The order within `streams` matters: "2>&1
    // >/dev/null" points stderr at the pipe first and then drops stdout, so only stderr is read.
    const std::string command = binary + " " + arguments + " " + streams;
    FILE* pipe = ::popen(command.c_str(), "r");
    std::string out;
    // The size of one read, not a limit on a line: fgets returns a longer line in pieces of up to
    // 4095 characters, which are joined again in `out`.
    std::array<char, 4096> buffer{};
    while (std::fgets(buffer.data(), buffer.size(), pipe) != nullptr) out += buffer.data();
    // Waits for the command to end, so files the run wrote are complete once this function
    // returns.
    const int status = ::pclose(pipe);
    // pclose gives a wait status, not an exit code, so it has to be unpacked. Exit codes lie
    // between 0 and 255, so -1 for an abnormal end matches no status a test expects.
    return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, out};
}

TEST(Cli, HelpAndVersion) {
    const Outcome help = Midges("--help");
    EXPECT_EQ(help.status, 0);
    EXPECT_NE(help.out.find("--headless"), std::string::npos);
    const Outcome version = Midges("--version");
    EXPECT_EQ(version.status, 0);
    // rfind with position 0 can match only at the very start, which makes it a prefix test; the
    // same form is used throughout.
    EXPECT_EQ(version.out.rfind("midges ", 0), 0u);
}

TEST(Cli, BadArgumentsGetOneLineAndStatusTwo) {
    // The quoted '' reaches the game as an empty argument instead of vanishing in the shell.
    // /dev/zero never ends, so a reader that took in the whole script before judging it would hang
    // here.
    for (const char* arguments :
         {"--frames x", "--frames -3", "--no-such-flag", "--headless --scene NoSuchScene",
          "--assets /no/such/folder", "--headless --input /no/such/script.txt", "--headless --careless",
          "--headless --attempts 3", "--headless --autoplay --attempts 0",
          "--headless --autoplay --input /dev/null", "--headless --autoplay --time-limit 0",
          "--headless --seed -3", "--headless --seed=-1", "--headless --probe-host ''",
          "--headless --input /dev/zero"}) {
        const Outcome run = Midges(arguments);
        EXPECT_EQ(run.status, 2) << arguments;
        // Counts line ends over both streams: a usage text after the message, or a message without
        // its newline, fails as well.
        EXPECT_EQ(std::count(run.out.begin(), run.out.end(), '\n'), 1) << arguments << ": " << run.out;
        EXPECT_EQ(run.out.rfind("midges: ", 0), 0u) << run.out;
    }
}

// Every library a run loads, those it opens itself among them, as the dynamic loader logs them.
std::vector<std::string> LoadedLibraries(const std::string& arguments) {
    // The assignment stands in front of the command, so it applies to the game alone and the
    // shell's own libraries stay out of the log. The loader logs to stderr, the one stream kept.
    const Outcome run = Midges(arguments, "2>&1 >/dev/null", std::string("LD_DEBUG=libs ") + MIDGES_BINARY);
    EXPECT_EQ(run.status, 0) << arguments;
    std::vector<std::string> loaded;
    std::istringstream lines(run.out);
    for (std::string line; std::getline(lines, line);) {
        // The loader writes this as it starts a library's initialisers, followed by the path. Its
        // lines about places merely searched do not match, so a library looked for but not loaded
        // is not counted.
        const std::string::size_type at = line.find("calling init: ");
        if (at != std::string::npos) loaded.push_back(line.substr(at + std::strlen("calling init: ")));
    }
    return loaded;
}

// Matches any part of the full path, so "libSDL2" finds "/usr/lib/libSDL2-2.0.so.0" whatever the
// version suffix.
bool AnyNamed(const std::vector<std::string>& loaded, std::string_view part) {
    return std::any_of(loaded.begin(), loaded.end(),
                       [part](const std::string& path) { return path.find(part) != std::string::npos; });
}

// The window's libraries took a third of a headless start-up, mapped for nothing.
TEST(Cli, AHeadlessRunMapsNoWindowGpuOrSoundLibraryUnlessItPlaysSound) {
    const testing_support::TempDir data;
    const std::string run = "--headless --frames 1 --data-dir " + data.Path().string();
    const std::vector<std::string> headless = LoadedLibraries(run);
    // An empty list would satisfy every check in the loop below.
    ASSERT_FALSE(headless.empty()) << "the loader logged nothing";
    for (const char* library : {"midges-window", "libSDL2", "libGLESv2", "libEGL", "libGLX", "libGL.so", "libX11",
                                "libwayland-client", "libdrm", "libopenal", "libasound", "libpulse"}) {
        EXPECT_FALSE(AnyNamed(headless, library)) << library;
    }
    // The counterpart to the loop: it shows that a library loaded for sound does turn up in the
    // log under the name searched for.
    EXPECT_TRUE(AnyNamed(LoadedLibraries(run + " --sound"), "libopenal"));
}

// The trace lines of a run whose standard error is left out.
std::vector<nlohmann::json> TraceOf(const std::string& arguments, int& status) {
    const Outcome run = Midges(arguments + " --trace -", "2>/dev/null");
    status = run.status;
    std::vector<nlohmann::json> trace;
    std::istringstream lines(run.out);
    // parse throws on a line that is not JSON, which ends the calling test as a failure before it
    // can look at `status`.
    for (std::string line; std::getline(lines, line);) trace.push_back(nlohmann::json::parse(line));
    return trace;
}

// A copy of the shipped assets to damage.
struct AssetCopy {
    AssetCopy() {
        // Without `recursive` only the files directly in the folder would be copied, and the
        // "resources" folder that tests alter would be absent.
        std::filesystem::copy(engine::DefaultAssetDirectory(), folder.Path() / "assets",
                              std::filesystem::copy_options::recursive);
    }
    std::filesystem::path Path() const { return folder.Path() / "assets"; }
    testing_support::TempDir folder;
};

TEST(Cli, ASeedIsDigitsAloneFromZeroToTheLargest) {
    // Most of these would get past a lenient parser such as strtoull, which skips leading spaces,
    // takes a sign and stops quietly at the first odd character, reading "1e3" as 1.
    // 18446744073709551616 is 2^64, one above the largest seed, and would wrap to 0.
    for (const char* seed : {"' -3'", "''", "18446744073709551616", "+3", "'3 '", "0x10", "1e3"}) {
        const Outcome run = Midges(std::string("--headless --frames 1 --seed ") + seed);
        EXPECT_EQ(run.status, 2) << seed;
        EXPECT_EQ(std::count(run.out.begin(), run.out.end(), '\n'), 1) << seed << ": " << run.out;
        EXPECT_EQ(run.out.rfind("midges: --seed: ", 0), 0u) << run.out;
    }
    const testing_support::TempDir data;
    for (const uint64_t seed : {uint64_t{0}, UINT64_MAX}) {
        int status = -1;
        const std::vector<nlohmann::json> trace = TraceOf(
            "--headless --frames 1 --data-dir " + data.Path().string() + " --seed " + std::to_string(seed), status);
        ASSERT_EQ(status, 0) << seed;
        ASSERT_FALSE(trace.empty());
        // Compared as a 64-bit integer: UINT64_MAX has no exact double, so a seed that passed
        // through one on its way to the trace would not come back equal.
        EXPECT_EQ(trace.front()["seed"].get<uint64_t>(), seed);
    }
}

// Checked before the run starts, with the reason, rather than after the whole run.
TEST(Cli, OutputPathsThatCannotBeWrittenAreRefusedBeforeTheRun) {
    const testing_support::TempDir folder;
    folder.Write("file", "a file where a folder should be");
    struct Case {
        std::string arguments;
        std::string message;
    };
    // Three ways a path can fail: its folder does not exist, it is itself a folder, or a plain
    // file stands where its folder should be. The endings are the operating system's own error
    // texts.
    const Case cases[] = {
        {"--screenshot /no/such/folder/shot.png", "--screenshot: cannot write '/no/such/folder/shot.png': No such file"},
        {"--screenshot " + folder.Path().string(), "Is a directory"},
        {"--trace " + (folder.Path() / "file" / "trace.jsonl").string(), "/file/trace.jsonl': Not a directory"},
    };
    for (const Case& c : cases) {
        const Outcome run = Midges("--headless --frames 100000 " + c.arguments);
        EXPECT_EQ(run.status, 2) << c.arguments;
        EXPECT_EQ(std::count(run.out.begin(), run.out.end(), '\n'), 1) << c.arguments << ": " << run.out;
        EXPECT_NE(run.out.find(c.message), std::string::npos) << run.out;
    }
}

// Without them the boot never left its start-up scene, and the run ended with status 0.
TEST(Cli, MissingSettingsAreNamedAndFailTheRun) {
    const AssetCopy assets;
    std::filesystem::remove(assets.Path() / "resources" / "TarnelSettings.json");
    const testing_support::TempDir data;
    const Outcome run =
        Midges("--headless --frames 60 --assets " + assets.Path().string() + " --data-dir " + data.Path().string());
    // Status 1, not 2: the command line is well formed and the fault lies in the data it points
    // to.
    EXPECT_EQ(run.status, 1);
    EXPECT_NE(run.out.find("midges: the game's settings " + (assets.Path() / "resources" / "TarnelSettings.json").string() +
                           " are missing"),
              std::string::npos)
        << run.out;
}

// The data manager's stores were left unmade, and the audio settings read their missing container.
TEST(Cli, BrokenEncryptedStoreSettingsAreReportedAndTheGamePlays) {
    const AssetCopy assets;
    // The unnamed stream is destroyed at the end of this statement, which flushes and closes the
    // file before the game reads it. Opening it drops the shipped content, so this one key is all
    // that is left.
    std::ofstream(assets.Path() / "resources" / "EncryptedPrefsSettings.json") << R"({"checkScale": 0})";
    const testing_support::TempDir data;
    int status = -1;
    const std::vector<nlohmann::json> trace = TraceOf(
        "--headless --frames 120 --assets " + assets.Path().string() + " --data-dir " + data.Path().string(), status);
    EXPECT_EQ(status, 0);
    int errors = 0;
    bool game = false;
    for (const nlohmann::json& line : trace) {
        // The order of the tests matters: `line` is const, and operator[] on a const object must
        // not be given a missing key, so "level" is read only once the event is known to be a log
        // line.
        if (line["event"] == "log" && line["level"] == "error") {
            ++errors;
            EXPECT_NE(line["text"].get<std::string>().find("EncryptedPrefsSettings.json:/checkScale"), std::string::npos);
        }
        game = game || (line["event"] == "scene_loaded" && line["name"] == "Game");
    }
    // Exactly one: the bad setting must be reported, but not again by each reader of it.
    EXPECT_EQ(errors, 1);
    EXPECT_TRUE(game);
}

TEST(Cli, HeadlessRunPrintsItsTraceAsJsonLines) {
    const testing_support::TempDir data;
    // stderr is folded in here, so a stray warning would break the parsing below.
    const Outcome run = Midges("--headless --frames 120 --seed 3 --trace - --data-dir " + data.Path().string());
    ASSERT_EQ(run.status, 0) << run.out;
    std::istringstream lines(run.out);
    std::string line;
    int count = 0;
    std::string first;
    std::string last;
    while (std::getline(lines, line)) {
        const auto event = nlohmann::json::parse(line);  // every line is one JSON object
        ASSERT_TRUE(event.contains("event") && event.contains("frame")) << line;
        if (count++ == 0) first = event["event"];
        last = event["event"];
    }
    // Both strings stay empty if nothing was printed, so an empty trace fails here too.
    EXPECT_EQ(first, "run_started");
    EXPECT_EQ(last, "run_ended");
}

// The shipped settings leave the monitor off; a headless run's probe sends nothing.
TEST(Cli, AProbeHostSwitchesTheNetworkMonitorOn) {
    for (const bool withHost : {false, true}) {
        // A folder of its own: in the player's data folder another run's store could hold it,
        // and the warning saying so would land among the trace's lines.
        const testing_support::TempDir data;
        const Outcome run = Midges("--headless --frames 30 --trace - --data-dir " + data.Path().string() +
                                   (withHost ? " --probe-host probe.example" : ""));
        ASSERT_EQ(run.status, 0) << run.out;
        std::istringstream lines(run.out);
        int created = 0;
        int connected = 0;
        for (std::string line; std::getline(lines, line);) {
            const auto event = nlohmann::json::parse(line);
            // Adds 1 or 0 per line; "name" is looked up only on events of the right kind.
            created += event["event"] == "service_created" && event["name"] == "NetworkManager";
            connected += event["event"] == "internet_availability" && event["connected"] == true;
        }
        EXPECT_EQ(created, withHost ? 1 : 0);
        EXPECT_EQ(connected, withHost ? 1 : 0);
    }
}

TEST(Cli, AutoplayWithTheTraceOnStandardOutputPrintsItsAttemptLinesOnStandardError) {
    const testing_support::TempDir data;
    const std::string arguments =
        "--headless --autoplay --attempts 1 --seed 1 --trace - --data-dir " + data.Path().string();
    const Outcome trace = Midges(arguments, "2>/dev/null");
    ASSERT_EQ(trace.status, 0) << trace.out;
    std::istringstream lines(trace.out);
    int ended = 0;
    for (std::string line; std::getline(lines, line);) {
        ended += nlohmann::json::parse(line)["event"] == "attempt_ended";  // nothing but JSON lines
    }
    EXPECT_EQ(ended, 1);
    // The same arguments a second time, now keeping only stderr. The data folder is the same as
    // well, so a win in the first run may have moved the level on; the prefix checked below stops
    // short of the level number.
    const Outcome report = Midges(arguments, "2>&1 >/dev/null");
    EXPECT_EQ(report.out.rfind("attempt 1: level ", 0), 0u) << report.out;
    EXPECT_EQ(std::count(report.out.begin(), report.out.end(), '\n'), 1) << report.out;
}

TEST(Cli, TheConsoleShowsWarningsAlwaysAndInformationLinesOnlyWhenVerboseWhileTheTraceKeepsEveryLine) {
    for (const bool verbose : {false, true}) {
        SCOPED_TRACE(verbose ? "verbose" : "quiet");
        const testing_support::TempDir data;
        // A click on a button that does not exist draws the warning expected in both passes.
        data.Write("script.txt", "10 click NoSuchButton\n");
        const std::string folder = data.Path().string();
        const Outcome run = Midges("--headless --frames 120 --seed 3 --input " + folder + "/script.txt --data-dir " +
                                       folder + " --trace " + folder + "/trace.jsonl" + (verbose ? " --verbose" : ""),
                                   "2>&1 >/dev/null");
        ASSERT_EQ(run.status, 0) << run.out;
        EXPECT_NE(run.out.find("[warning] InputScript: "), std::string::npos) << run.out;
        // Comparing with `verbose` checks both directions: information lines must appear when
        // asked for and be absent otherwise.
        EXPECT_EQ(run.out.find("[info] ") != std::string::npos, verbose) << run.out;
        std::ifstream trace(data.Path() / "trace.jsonl");
        int info = 0;
        for (std::string line; std::getline(trace, line);) {
            const auto event = nlohmann::json::parse(line);
            info += event["event"] == "log" && event["level"] == "info";
        }
        // Holds in the quiet pass too, so the console's filter must not reach the trace.
        EXPECT_GT(info, 0);
    }
}

TEST(Cli, ProgressOnADamagedStoreGetsOneLineAndStatusOne) {
    const testing_support::TempDir data;
    // Plain text under the store's own file name, which cannot be read as a store.
    data.Write("prefs.db", "level=3\n");
    const Outcome run = Midges("--progress --data-dir " + data.Path().string());
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(std::count(run.out.begin(), run.out.end(), '\n'), 1) << run.out;
    EXPECT_EQ(run.out.rfind("midges: PREFS: [" + (data.Path() / "prefs.db").string() + "] is damaged: ", 0), 0u)
        << run.out;
}

// With no display and no data folder given, the demo's wins are not the player's.
TEST(Cli, TheBareGameWithNoDisplayPlaysItsDemoInAFolderOfItsOwn) {
    const testing_support::TempDir home;
    // Removing both display variables gives the same result on a desktop as on a machine without
    // one. The data home points at an empty folder, so anything written to the default place shows
    // up in the last check.
    const std::string environment = "env -u DISPLAY -u WAYLAND_DISPLAY XDG_DATA_HOME=" + home.Path().string() + " ";
    const std::string command = environment + MIDGES_BINARY + " --seed 1 2>&1";
    FILE* pipe = ::popen(command.c_str(), "r");
    std::string out;
    std::array<char, 4096> buffer{};
    while (std::fgets(buffer.data(), buffer.size(), pipe) != nullptr) out += buffer.data();
    const int status = ::pclose(pipe);
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << out;
    EXPECT_NE(out.find("midges: no display; playing the headless demo\n"), std::string::npos) << out;
    const std::string said = "midges: the demo plays in a temporary data folder, ";
    const std::size_t at = out.find(said);
    ASSERT_NE(at, std::string::npos) << out;
    const std::size_t begin = at + said.size();
    // The folder's name runs from the end of `said` to the next comma: "..., /tmp/x, ..." gives
    // "/tmp/x".
    const std::string folder = out.substr(begin, out.find(',', begin) - begin);
    // The command has ended by now, so a folder still there is one the game did not remove.
    EXPECT_FALSE(std::filesystem::exists(folder)) << folder << " was left behind";
    EXPECT_NE(out.find("attempt 3: level "), std::string::npos) << out;
    EXPECT_TRUE(std::filesystem::is_empty(home.Path())) << "the player's data folder was written";
}

// The game, killed by the operating system the moment its attempt line announces a win, must have
// stored that win: the next run must not replay the level.
TEST(Cli, AGameKilledRightAfterItAnnouncedAWinHasStoredIt) {
    constexpr int Kills = 5;
    // The loop variable hides the system call of the same name, which is why the call below is
    // written `::kill`.
    for (int kill = 0; kill < Kills; ++kill) {
        SCOPED_TRACE("kill " + std::to_string(kill));
        const testing_support::TempDir data;
        int channel[2];
        ASSERT_EQ(::pipe(channel), 0);
        // Forked directly instead of going through popen, because the signal must reach the game
        // itself and needs its process id, not a shell's. The child ends with _exit if the exec
        // fails, so it never runs on into the test program's own code.
        const pid_t child = ::fork();
        ASSERT_NE(child, -1);
        if (child == 0) {
            ::dup2(channel[1], STDOUT_FILENO);
            ::close(channel[0]);
            ::close(channel[1]);
            ::execl(MIDGES_BINARY, MIDGES_BINARY, "--headless", "--autoplay", "--attempts", "3", "--seed",
                    std::to_string(kill + 1).c_str(), "--data-dir", data.Path().c_str(), nullptr);
            ::_exit(127);
        }
        ::close(channel[1]);
        // The parent's write end had to be closed first: while it stayed open, fgets would wait
        // for ever once the game had ended. The stream now owns the read end, and fclose closes
        // it.
        FILE* lines = ::fdopen(channel[0], "r");
        std::array<char, 4096> line{};
        int wonLevel = 0;
        while (wonLevel == 0 && std::fgets(line.data(), line.size(), lines) != nullptr) {
            // The signal goes out before the line is parsed, to leave the game as little time as
            // possible. SIGKILL cannot be caught, so no shutdown code gets to store the win late.
            if (std::strstr(line.data(), ", won,") != nullptr) {
                ::kill(child, SIGKILL);
                // %*d reads the attempt number without storing it, so one stored value is the full
                // result: "attempt 2: level 5" sets `wonLevel` to 5, which also ends the loop.
                ASSERT_EQ(std::sscanf(line.data(), "attempt %*d: level %d", &wonLevel), 1) << line.data();
            }
        }
        std::fclose(lines);
        int status = 0;
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        ASSERT_NE(wonLevel, 0) << "no attempt was won";
        // A game that had already finished would have had its normal shutdown in which to save,
        // and the check below would prove nothing.
        ASSERT_TRUE(WIFSIGNALED(status)) << "the game ended before it was killed";

        // Opened only after waitpid has returned, when the killed process and its hold on the
        // files are gone. `disk` is declared before `store`, which uses it, and so outlives it.
        backend::DiskDataStore disk(data.Path());
        const engine::PreferenceStore store(disk);
        // At least, not exactly: the counter may stand beyond the level that was won.
        EXPECT_GE(store.GetInt("LevelCounter"), wonLevel) << "the announced win of level " << wonLevel << " was lost";
    }
}

}  // namespace
