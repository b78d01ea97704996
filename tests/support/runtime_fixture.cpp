/*
 * Builds and replaces the engine runtime for each test; both constructors go through Restart,
 * which reads the render device flag, so that flag is set first.
 */
#include "support/runtime_fixture.h"

namespace testing_support {

RuntimeTest::RuntimeTest() { Restart(); }

RuntimeTest::RuntimeTest(WithRenderDevice) : _attachRenderDevice(true) { Restart(); }

RuntimeTest::~RuntimeTest() {
    _runtime.reset();
    engine::Log::RemoveSink(&log);
}

void RuntimeTest::Restart(uint64_t seed, engine::CommitPolicy policy, engine::AudioDevice* audio) {
    // The old runtime goes first because it holds pointers to the data store replaced below. The
    // trace stream is not cleared, so its text carries on across restarts.
    _runtime.reset();
    engine::Log::RemoveSink(&log);
    _dataStore = backend::DiskDataStore(_data.Path(), policy);
    engine::RuntimeOptions options;
    options.platform.files = &_files;
    options.dataStore = &_dataStore;
    options.seed = seed;
    options.consoleLog = false;
    options.trace = &_trace;
    options.platform.audio = audio;
    if (_attachRenderDevice) options.platform.render = &_renderDevice;
    _runtime = std::make_unique<engine::Runtime>(options);
    engine::Log::AddSink(&log);
}

}  // namespace testing_support
