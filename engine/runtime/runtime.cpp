#include "engine/runtime/runtime.h"

#include <algorithm>
#include <cstdlib>
#include <stdexcept>

namespace engine {
namespace {

AudioDevice& AudioDeviceOf(const RuntimeOptions& options, std::unique_ptr<SilentAudioDevice>& silent) {
    if (options.audio != nullptr) return *options.audio;
    silent = std::make_unique<SilentAudioDevice>();
    return *silent;
}

std::vector<void (*)()>& TeardownList() {
    static std::vector<void (*)()> list;
    return list;
}

}  // namespace

std::filesystem::path DefaultAssetDirectory() {
    if (const char* env = std::getenv("MIDGES_ASSET_DIR"); env != nullptr && *env != '\0') return env;
    return MIDGES_DEFAULT_ASSET_DIR;
}

Runtime::Runtime(RuntimeOptions options)
    : _random(options.seed),
      _haptics(HapticsOf(options.haptics)),
      _network(NetworkOf(options.network)),
      _audio(AudioDeviceOf(options, _silentAudio), options.assetDirectory),
      _routineStopper(_routines),
      _assets(_world, options.assetDirectory),
      _scenes(_world, _assets),
      _dataStore(options.dataStore),
      _dataDirectory(_dataStore != nullptr ? _dataStore->DataDirectory() : std::filesystem::path()),
      _traceLog(_trace, _clock),
      _consoleLog(options.consoleLog) {
    if (s_current != nullptr) throw std::logic_error("Runtime: only one runtime may exist at a time");
    s_current = this;
    _trace.Open(options.trace);
    _world.AddObserver(_routineStopper);
    if (_consoleLog) Log::AddSink(&_console);
    if (_trace.Enabled()) Log::AddSink(&_traceLog);
}

Runtime::~Runtime() {
    _preferences.reset();
    Log::WriteQueued();
    for (void (*reset)() : TeardownList()) reset();
    Log::RemoveSink(&_console);
    Log::RemoveSink(&_traceLog);
    s_current = nullptr;
}

HapticsDevice& Runtime::HapticsOf(HapticsDevice* given) {
    if (given != nullptr) return *given;
    _recordingHaptics = std::make_unique<RecordingHaptics>([this](const HapticPlay& play) {
        _trace.Write(_clock.FrameCount(), "haptic", {{"pattern", ToString(play.pattern)}});
    });
    return *_recordingHaptics;
}

NetworkProbe& Runtime::NetworkOf(NetworkProbe* given) {
    if (given != nullptr) return *given;
    _scriptedProbe = std::make_unique<ScriptedProbe>([this] { return static_cast<double>(_clock.UnscaledTime()); });
    return *_scriptedProbe;
}

void Runtime::NoRuntime() { throw std::logic_error("no engine runtime exists"); }

bool Runtime::Exists() { return s_current != nullptr; }

void Runtime::AtTeardown(void (*reset)()) {
    auto& list = TeardownList();
    if (std::find(list.begin(), list.end(), reset) == list.end()) list.push_back(reset);
}

void Runtime::Frame(float unscaledDeltaTime) {
    _clock.BeginFrame(unscaledDeltaTime);
    Log::WriteQueued();
    _world.SetTime(_clock.Time());
    _routines.BeginFrame(_clock.Time(), _clock.UnscaledTime());
    _audio.Advance(unscaledDeltaTime);
    _input.BeginFrame();
    _clicks.Step(_input);
    _world.RunStarts();
    while (_clock.TakeFixedStep()) {
        _world.RunFixedUpdates();
        _physics.Step();
    }
    _clock.EndFixedSteps();
    _world.RunUpdates();
    _routines.ResumeFramePhase();
    _tweens.Update(_clock.DeltaTime(), _clock.UnscaledDeltaTime());
    _world.RunLateUpdates();
    _routines.ResumeEndOfFramePhase();
    _world.FlushDestroyed();
    _scenes.EndOfFrame();
    if (_preferences) _preferences->CommitAtEndOfFrame();
    TraceFrame();
}

PreferenceStore& Runtime::GetPreferences() {
    if (!_preferences) {
        _preferences = _dataStore != nullptr ? std::make_unique<PreferenceStore>(*_dataStore)
                                             : std::make_unique<PreferenceStore>();
        // Formatting every write for a trace nobody reads would cost more than the write itself.
        if (_trace.Enabled()) {
            _preferences->SetWriteListener([this](const PreferenceWrite& write) { TracePreferenceWrite(write); });
        }
    }
    return *_preferences;
}

bool Runtime::SavePreferences() {
    return !_preferences || _preferences->Save();
}

void Runtime::TracePreferenceWrite(const PreferenceWrite& write) {
    if (!_trace.Enabled()) return;
    static constexpr const char* kKinds[] = {"set", "delete", "delete_all"};
    static constexpr const char* kTypes[] = {"int", "float", "string"};
    nlohmann::json fields = {{"kind", kKinds[static_cast<int>(write.kind)]}, {"key", write.key}};
    if (write.type) {
        fields["type"] = kTypes[static_cast<int>(*write.type)];
        fields["value"] = write.value;
    }
    _trace.Write(_clock.FrameCount(), "pref_write", fields);
}

void Runtime::RunFrames(int count, float frameTime) {
    for (int i = 0; i < count && !_quitRequested; ++i) Frame(frameTime);
}

void Runtime::TraceFrame() {
    const WorldCounters counters = _world.TakeCounters();
    if (_trace.Enabled() && (counters.created != 0 || counters.destroyed != 0)) {
        _trace.Write(_clock.FrameCount(), "objects", {{"created", counters.created}, {"destroyed", counters.destroyed},
                                                      {"alive", _world.ObjectCount()}});
    }
}

void Runtime::TraceLogSink::Write(LogLevel level, std::string_view text) {
    _trace.Write(_clock.FrameCount(), "log", {{"level", ToString(level)}, {"text", text}});
}

std::string_view Application::Platform() { return "LinuxPlayer"; }

void Application::Quit() { Runtime::Current().Quit(); }

}  // namespace engine
