#pragma once
// A world and its data files on a folder of the test's own, with a capturing log: the file
// readers need no runtime around them.

#include <gtest/gtest.h>

#include <string_view>

#include "backends/disk/disk_file_source.h"
#include "engine/assets/assets.h"
#include "engine/core/log.h"
#include "engine/scene/world.h"
#include "support/temp_dir.h"

namespace assets_tests {

class AssetsTest : public ::testing::Test {
protected:
    AssetsTest() { engine::Log::AddSink(&log); }
    ~AssetsTest() override { engine::Log::RemoveSink(&log); }

    engine::World& World() { return _world; }
    engine::Assets& Files() { return _assets; }
    // Writes <folder>/<relative> for this test's files.
    void WriteAsset(std::string_view relative, std::string_view text) { _folder.Write(relative, text); }

    engine::CapturingSink log;

private:
    testing_support::TempDir _folder;
    backend::DiskFileSource _files{_folder.Path()};
    engine::World _world;
    engine::Assets _assets{_world, _files};
};

}  // namespace assets_tests
