#pragma once
// A fresh directory and a capturing log for each preference store test.

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <string>

#include "engine/core/log.h"

namespace engine::testing {

class PrefsTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::string name = ::testing::UnitTest::GetInstance()->current_test_info()->name();
        std::replace(name.begin(), name.end(), '/', '_');  // parameterised tests are "Name/Param"
        dir = std::filesystem::temp_directory_path() /
              ("midges-prefs-" + std::to_string(getpid()) + "-" + name);
        std::filesystem::remove_all(dir);
        std::filesystem::create_directories(dir);
        file = dir / "prefs.db";
        Log::AddSink(&log);
    }

    void TearDown() override {
        Log::RemoveSink(&log);
        std::filesystem::remove_all(dir);
    }

    std::filesystem::path dir;
    std::filesystem::path file;
    CapturingSink log;
};

}  // namespace engine::testing
