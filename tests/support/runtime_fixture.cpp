/*
 * Gives a test its own temporary folders and a runtime built on them. Both fixture constructors go
 * through Restart, so first start and later restarts share one path.
 */
#include "support/runtime_fixture.h"

#include <atomic>
#include <fstream>
#include <unistd.h>

namespace testing_support {

TempDir::TempDir() {
    static std::atomic<int> counter{0};
    // The process id separates parallel test programs and the counter separates folders within
    // one: process 4120 gets midges-test-4120-0, then midges-test-4120-1.
    _path = std::filesystem::temp_directory_path() /
            ("midges-test-" + std::to_string(::getpid()) + "-" + std::to_string(counter++));
    std::filesystem::remove_all(_path);
    std::filesystem::create_directories(_path);
}

TempDir::~TempDir() {
    // The error_code overload keeps a failed removal from throwing out of the destructor.
    std::error_code ignored;
    std::filesystem::remove_all(_path, ignored);
}

void TempDir::Write(std::string_view relative, std::string_view text) const {
    const auto file = _path / relative;
    std::filesystem::create_directories(file.parent_path());
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out << text;
}

RuntimeTest::RuntimeTest() { Restart(); }

RuntimeTest::RuntimeTest(WithRenderDevice) : _attachRenderDevice(true) { Restart(); }

RuntimeTest::~RuntimeTest() {
    _runtime.reset();
    engine::Log::RemoveSink(&log);
}

void RuntimeTest::Restart(uint64_t seed, engine::CommitPolicy policy, engine::AudioDevice* audio) {
    // The old runtime goes first because it was given a pointer to _dataStore, which is replaced
    // below.
    _runtime.reset();
    engine::Log::RemoveSink(&log);
    _dataStore = engine::DiskDataStore(_data.Path(), policy);
    engine::RuntimeOptions options;
    options.assetDirectory = _assets.Path();
    options.dataStore = &_dataStore;
    options.seed = seed;
    options.consoleLog = false;
    options.trace = &_trace;
    options.platform.audio = audio;
    if (_attachRenderDevice) options.platform.render = &_renderDevice;
    _runtime = std::make_unique<engine::Runtime>(options);
    // Added after construction, so log does not capture messages from the runtime's constructor.
    engine::Log::AddSink(&log);
}

}  // namespace testing_support
