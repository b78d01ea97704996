#pragma once
// Runs the headless program in this process on the shipped assets, with a saved-data folder of
// the test's own, and reads back its trace and its printed attempt lines.

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <nlohmann/json.hpp>
#include <set>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "app/game_run.h"
#include "support/runtime_fixture.h"

namespace app_tests {

struct Outcome {
    int status = 0;
    std::vector<nlohmann::json> trace;
    std::string report;

    std::vector<nlohmann::json> Events(std::string_view event) const {
        std::vector<nlohmann::json> found;
        for (const nlohmann::json& line : trace) {
            if (line.value("event", "") == event) found.push_back(line);
        }
        return found;
    }
    std::set<std::string> Kinds() const {
        std::set<std::string> kinds;
        for (const nlohmann::json& line : trace) kinds.insert(line.value("event", ""));
        return kinds;
    }
};

class HeadlessTest : public ::testing::Test {
protected:
    // Runs on the test's saved data, or with `fresh` on saved data of their own.
    midges_app::RunOptions Options(uint64_t seed = 1, bool fresh = false) {
        midges_app::RunOptions options;
        options.seed = seed;
        options.dataDirectory =
            fresh ? _fresh.emplace_back(std::make_unique<testing_support::TempDir>())->Path() : _data.Path();
        return options;
    }
    static midges_app::AttemptsOptions Autoplay(int attempts, uint64_t seed = 1) {
        midges_app::AttemptsOptions autoplay;
        autoplay.attempts = attempts;
        autoplay.seed = seed;
        return autoplay;
    }

    Outcome Play(midges_app::RunOptions options) const {
        std::ostringstream trace;
        std::ostringstream report;
        options.trace = &trace;
        if (options.autoplay) options.autoplay->report = &report;
        Outcome run;
        run.status = midges_app::RunHeadless(options);
        std::istringstream lines(trace.str());
        for (std::string line; std::getline(lines, line);) run.trace.push_back(nlohmann::json::parse(line));
        run.report = report.str();
        return run;
    }

    // Writes an input script below the test's folder and returns its path.
    std::filesystem::path Script(std::string_view text) const {
        _files.Write("script.txt", text);
        return _files.Path() / "script.txt";
    }

private:
    testing_support::TempDir _data;
    std::vector<std::unique_ptr<testing_support::TempDir>> _fresh;
    testing_support::TempDir _files;
};

}  // namespace app_tests
