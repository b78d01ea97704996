#include "engine/runtime/runtime.h"

#include <algorithm>
#include <cstdlib>
#include <stdexcept>

#include "engine/debug/debug_draw.h"

namespace engine {
namespace {

// Fills `silent` when the platform has no audio device. The constructor passes _silentAudio, which
// must stay declared before _audio: members are initialised in declaration order, and one declared
// later would not exist yet when assigned here.
AudioDevice& AudioDeviceOf(const Platform& platform, std::unique_ptr<SilentAudioDevice>& silent) {
    if (platform.audio != nullptr) return *platform.audio;
    silent = std::make_unique<SilentAudioDevice>();
    return *silent;
}

// `disk` may be null only if the platform brings files; the constructor creates _diskFiles under
// that same condition.
const FileSource& FilesOf(const Platform& platform, const std::unique_ptr<DiskFileSource>& disk) {
    return platform.files != nullptr ? *platform.files : *disk;
}

// A function-local static is built on first use, so AtTeardown can be called from other static
// initialisers.
std::vector<void (*)()>& TeardownList() {
    static std::vector<void (*)()> list;
    return list;
}

}  // namespace

std::filesystem::path DefaultAssetDirectory() {
    // A variable that is set but empty counts as unset.
    if (const char* env = std::getenv("MIDGES_ASSET_DIR"); env != nullptr && *env != '\0') return env;
    return MIDGES_DEFAULT_ASSET_DIR;
}

Runtime::Runtime(RuntimeOptions options)
    : _platform(std::move(options.platform)),
      _diskFiles(_platform.files == nullptr ? std::make_unique<DiskFileSource>(options.assetDirectory) : nullptr),
      _random(options.seed),
      _haptics(HapticsOf(_platform.haptics)),
      _network(NetworkOf(_platform.network)),
      _audio(AudioDeviceOf(_platform, _silentAudio), FilesOf(_platform, _diskFiles)),
      _display(_world.GetServices().Local<Display>()),
      _routineStopper(_routines),
      _assets(_world, FilesOf(_platform, _diskFiles)),
      _scenes(_world, _assets, _trace, [this] { SavePreferences(); }),
      _dataStore(options.dataStore),
      _dataDirectory(_dataStore != nullptr ? _dataStore->DataDirectory() : std::filesystem::path()),
      _traceLog(_trace),
      _consoleLog(options.consoleLog) {
    // Tested before s_current is assigned: the destructor of an object whose constructor throws
    // does not run, so the first runtime stays current.
    if (s_current != nullptr) throw std::logic_error("Runtime: only one runtime may exist at a time");
    s_current = this;
    _trace.Open(options.trace);
    // TakeEvents swaps these two vectors, so both get the room.
    _events.reserve(64);
    _takenEvents.reserve(64);
    if (_platform.window != nullptr) _display = {_platform.window->Width(), _platform.window->Height()};
    if (_platform.render != nullptr) _renderResources.emplace(*_platform.render);
    ProvideServices();
    _world.AddObserver(_routineStopper);
    if (_consoleLog) Log::AddSink(&_console);
    if (_trace.Enabled()) Log::AddSink(&_traceLog);
}

// The order matters. The store goes first, while the trace its listener writes to and the log
// sinks are still in place; queued log lines follow before the sinks are removed. The registered
// resets still find this runtime through Current(). The members, the world included, are destroyed
// after this body, when Current() throws, so code that runs then must test Exists() first.
Runtime::~Runtime() {
    _preferences.reset();
    Log::WriteQueued();
    for (void (*reset)() : TeardownList()) reset();
    DebugDraw::Reset();
    Log::RemoveSink(&_console);
    Log::RemoveSink(&_traceLog);
    s_current = nullptr;
}

HapticsDevice& Runtime::HapticsOf(HapticsDevice* given) {
    if (given != nullptr) return *given;
    // The lambda uses _trace at play time; _trace is also declared before this member and so
    // outlives it.
    _recordingHaptics = std::make_unique<RecordingHaptics>([this](const HapticPlay& play) {
        _trace.Emit("haptic", {{"pattern", ToString(play.pattern)}});
    });
    return *_recordingHaptics;
}

NetworkProbe& Runtime::NetworkOf(NetworkProbe* given) {
    if (given != nullptr) return *given;
    // Reads the clock at each call, so the probe follows unscaled time, which pausing the game
    // through the time scale does not stop.
    _scriptedProbe = std::make_unique<ScriptedProbe>([this] { return static_cast<double>(_clock.UnscaledTime()); });
    return *_scriptedProbe;
}

void Runtime::NoRuntime() { throw std::logic_error("no engine runtime exists"); }

bool Runtime::Exists() { return s_current != nullptr; }

// A reset registered twice runs once per teardown. The list is not emptied, so a registration also
// serves later runtimes; resets run in the order they were registered.
void Runtime::AtTeardown(void (*reset)()) {
    auto& list = TeardownList();
    if (std::find(list.begin(), list.end(), reset) == list.end()) list.push_back(reset);
}

void Runtime::ProvideServices() {
    Services& services = _world.GetServices();
    services.Provide(_clock);
    services.Provide(_input);
    services.Provide(_random);
    services.Provide(_trace);
    services.Provide(_routines);
    services.Provide(_tweens);
    services.Provide(_physics);
    services.Provide(_audio);
    services.Provide(_navigation);
}

// Swapping leaves _events empty for pushes made while the loop runs, so they cannot invalidate its
// iterators. That needs _takenEvents empty beforehand, hence the clear() at the end, which also
// keeps the capacity for reuse.
void Runtime::TakeEvents() {
    _input.BeginFrame();
    if (_platform.window != nullptr) _platform.window->PollEvents(_events);
    // An event's handling may queue more: those wait for the next frame.
    std::swap(_events, _takenEvents);
    for (const PlatformEvent& event : _takenEvents) {
        switch (event.kind) {
            case PlatformEvent::Kind::Resize:
                _display = {event.width, event.height};
                if (_platform.render != nullptr) _platform.render->Resize(event.width, event.height);
                break;
            case PlatformEvent::Kind::Quit:
                _quitRequested = true;
                break;
            default:
                _input.Apply(event);
                break;
        }
    }
    _takenEvents.clear();
}

void Runtime::Render() {
    // Runs without a render device too, so the drawers are also called in headless runs.
    DebugDraw::RunPass();
    if (_platform.render == nullptr) return;
    _packet.Clear();
    // _renderResources holds a value exactly when platform.render is set, which the return above
    // has established.
    _sceneGather.Gather(_world, *_renderResources, _packet);
    _uiGather.Gather(_world, *_renderResources, _packet);
    _platform.render->Submit(_packet);
    if (_platform.window != nullptr) _platform.window->Present();
}

void Runtime::Frame(float unscaledDeltaTime) {
    _clock.BeginFrame(unscaledDeltaTime);
    // Comes before SetFrame, so these lines reach the trace under the previous frame's number.
    Log::WriteQueued();
    _trace.SetFrame(_clock.FrameCount());
    _world.SetTime(_clock.Time());
    _routines.BeginFrame(_clock.Time(), _clock.UnscaledTime());
    // Takes real time, so the time scale does not slow the audio.
    _audio.Advance(unscaledDeltaTime);
    TakeEvents();
    _clicks.Step(_world, _input);
    _world.RunStarts();
    // Runs zero or more times per frame. At 60 frames a second and time scale 1, six frames last
    // 0.1 s, which is five steps of 0.02 s, so about one frame in six has none.
    while (_clock.TakeFixedStep()) {
        _world.RunFixedUpdates();
        _navigation.Step(Clock::kFixedDeltaTime);
        _physics.Step();
    }
    _clock.EndFixedSteps();
    _world.RunUpdates();
    _routines.ResumeFramePhase();
    _tweens.Update(_clock.DeltaTime(), _clock.UnscaledDeltaTime());
    _world.RunLateUpdates();
    Render();
    _routines.ResumeEndOfFramePhase();
    _world.FlushDestroyed();
    _scenes.EndOfFrame();
    // After the scene load, so writes made during the switch are committed too. The test keeps an
    // unused store from being opened here.
    if (_preferences) _preferences->CommitAtEndOfFrame();
    TraceFrame();
}

// The write listener is decided once, when the store is created; the constructor has opened any
// trace by then.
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
    // Without a store nothing can be pending, which counts as success.
    return !_preferences || _preferences->Save();
}

void Runtime::TracePreferenceWrite(const PreferenceWrite& write) {
    if (!_trace.Enabled()) return;
    // Both tables are indexed by enum value and must keep the enums' order: a kind of value 1 is
    // written as "delete".
    static constexpr const char* kKinds[] = {"set", "delete", "delete_all"};
    static constexpr const char* kTypes[] = {"int", "float", "string"};
    nlohmann::json fields = {{"kind", kKinds[static_cast<int>(write.kind)]}, {"key", write.key}};
    if (write.type) {
        fields["type"] = kTypes[static_cast<int>(*write.type)];
        fields["value"] = write.value;
    }
    _trace.Emit("pref_write", fields);
}

// A quit lets the running frame finish and stops before the next. The flag is not cleared, so
// later calls run no frames.
void Runtime::RunFrames(int count, float frameTime) {
    for (int i = 0; i < count && !_quitRequested; ++i) Frame(frameTime);
}

void Runtime::TraceFrame() {
    // Taken at the very end, so the counts include what a scene switch in this frame created and
    // destroyed.
    const WorldCounters counters = _world.TakeCounters();
    if (_trace.Enabled() && (counters.created != 0 || counters.destroyed != 0)) {
        _trace.Emit("objects", {{"created", counters.created}, {"destroyed", counters.destroyed},
                                                      {"alive", _world.ObjectCount()}});
    }
}

void Runtime::TraceLogSink::Write(LogLevel level, std::string_view text) {
    _trace.Emit("log", {{"level", ToString(level)}, {"text", text}});
}

std::string_view Application::Platform() { return Runtime::Current().GetPlatform().info.name; }

void Application::Quit() { Runtime::Current().Quit(); }

}  // namespace engine
