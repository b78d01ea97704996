#pragma once
// A fresh engine runtime per test, with a capturing log and data files written by the test
// into a temporary asset folder.

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <sstream>
#include <string>
#include <string_view>

#include "backends/disk/disk_data_store.h"
#include "backends/disk/disk_file_source.h"
#include "engine/core/log.h"
#include "engine/platform/headless/recording_render_device.h"
#include "engine/runtime/runtime.h"
#include "engine/scene/world.h"
#include "support/temp_dir.h"

namespace testing_support {

class RuntimeTest : public ::testing::Test {
protected:
    RuntimeTest();
    // With the recording render device attached: every frame gathers and submits a packet.
    struct WithRenderDevice {};
    explicit RuntimeTest(WithRenderDevice);
    ~RuntimeTest() override;

    engine::Runtime& Engine() { return *_runtime; }
    engine::World& World() { return _runtime->GetWorld(); }
    void Frames(int count = 1) { _runtime->RunFrames(count); }
    // Writes assets/<relative> for this test's runtime.
    void WriteAsset(std::string_view relative, std::string_view text) { _assets.Write(relative, text); }
    // Starts over with a fresh runtime (same asset and data folders, e.g. to change the seed, the
    // preference commit policy, or to play on another audio device than the silent one; the
    // device must outlive the runtime).
    void Restart(uint64_t seed = 0, engine::CommitPolicy policy = engine::kDefaultCommitPolicy,
                 engine::AudioDevice* audio = nullptr);
    std::string TraceText() const { return _trace.str(); }
    const std::filesystem::path& DataDirectory() const { return _data.Path(); }
    const engine::RecordingRenderDevice& RenderDevice() const { return _renderDevice; }

    engine::CapturingSink log;

private:
    TempDir _assets;
    TempDir _data;
    backend::DiskFileSource _files{_assets.Path()};
    backend::DiskDataStore _dataStore{_data.Path()};
    std::ostringstream _trace;
    engine::RecordingRenderDevice _renderDevice;
    bool _attachRenderDevice = false;
    std::unique_ptr<engine::Runtime> _runtime;
};

}  // namespace testing_support
