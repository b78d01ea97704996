// A script's pixels mean the same spot in a headless run and in a screenshot run: both play on
// one screen, so the same script plays the same game in both.

#include <gtest/gtest.h>

#include <fmt/format.h>

#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "app/desktop/desktop_host.h"
#include "app/desktop/desktop_run.h"
#include "app/game_run.h"
#include "engine/runtime/asset_directory.h"
#include "engine/runtime/runtime.h"
#include "support/runtime_fixture.h"

namespace {

// Lines of the trace, less those of the devices that only one of the two hosts has.
std::vector<nlohmann::json> GameLines(const std::string& trace) {
    std::vector<nlohmann::json> lines;
    std::istringstream in(trace);
    for (std::string line; std::getline(in, line);) {
        nlohmann::json event = nlohmann::json::parse(line);
        if (event["event"] == "log") continue;
        lines.push_back(std::move(event));
    }
    return lines;
}

TEST(OneScreen, AScriptPlaysTheSameGameHeadlessAndInAScreenshotRun) {
    // A tap low on the screen, where a taller headless screen had the mode switch, then a drag
    // to the right across the first gates.
    std::string script = "10 press 270 300\n12 release 270 300\n40 press 270 300\n";
    for (int i = 1; i <= 30; ++i) script += fmt::format("{} move {} 300\n", 40 + i, 270 + 5 * i);
    testing_support::TempDir files;
    files.Write("script.txt", script);

    const auto play = [&](bool screenshot) {
        testing_support::TempDir data;
        std::ostringstream trace;
        midges_app::RunOptions options;
        options.seed = 1;
        options.frames = 300;
        options.dataDirectory = data.Path();
        options.inputScript = files.Path() / "script.txt";
        options.trace = &trace;
        if (!screenshot) {
            EXPECT_EQ(midges_app::RunHeadless(options), 0);
        } else {
            midges_app::DesktopHost host(
                {.assetDirectory = engine::DefaultAssetDirectory(), .offscreen = true, .frameTime = options.frameTime});
            EXPECT_EQ(midges_app::RunOnDesktop(options, host, files.Path() / "last.png"), 0);
        }
        return GameLines(trace.str());
    };
    const std::vector<nlohmann::json> headless = play(false);
    const std::vector<nlohmann::json> shot = play(true);

    std::vector<std::string> kinds;
    for (const nlohmann::json& line : headless) kinds.push_back(line["event"]);
    EXPECT_NE(std::find(kinds.begin(), kinds.end(), "gate_applied"), kinds.end()) << "the drag reached no gate";
    ASSERT_EQ(headless.size(), shot.size());
    for (size_t i = 0; i < headless.size(); ++i) EXPECT_EQ(headless[i], shot[i]) << "line " << i;
}

}  // namespace
