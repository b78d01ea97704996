#pragma once
// A fresh directory, a data store on it and a capturing log for each preference store test.

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <string>

#include "backends/disk/disk_data_store.h"
#include "engine/core/log.h"

namespace engine::testing {

using backend::DiskDataStore;

class PrefsTest : public ::testing::Test {
protected:
    PrefsTest() : dir(TestDirectory()), file(dir / "prefs.db"), data(dir) {}

    void SetUp() override {
        std::filesystem::remove_all(dir);
        std::filesystem::create_directories(dir);
        Log::AddSink(&log);
    }

    void TearDown() override {
        Log::RemoveSink(&log);
        std::filesystem::remove_all(dir);
    }

    std::filesystem::path dir;
    std::filesystem::path file;
    DiskDataStore data;
    CapturingSink log;

private:
    static std::filesystem::path TestDirectory() {
        std::string name = ::testing::UnitTest::GetInstance()->current_test_info()->name();
        std::replace(name.begin(), name.end(), '/', '_');  // parameterised tests are "Name/Param"
        return std::filesystem::temp_directory_path() / ("midges-prefs-" + std::to_string(getpid()) + "-" + name);
    }
};

}  // namespace engine::testing
