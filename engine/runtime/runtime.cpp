#include "engine/runtime/runtime.h"

#include <algorithm>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/assets/assets.h"
#include "engine/audio/audio_system.h"
#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/core/trace_writer.h"
#include "engine/debug/debug_draw.h"
#include "engine/input/input.h"
#include "engine/nav/nav_system.h"
#include "engine/physics/physics_system.h"
#include "engine/platform/headless/no_files.h"
#include "engine/platform/headless/recording_haptics.h"
#include "engine/platform/headless/scripted_probe.h"
#include "engine/platform/headless/silent_audio_device.h"
#include "engine/prefs/preference_store.h"
#include "engine/render/display.h"
#include "engine/render/render_resources.h"
#include "engine/render/scene_gather.h"
#include "engine/routines/routines.h"
#include "engine/runtime/scene_system.h"
#include "engine/scene/world.h"
#include "engine/time/clock.h"
#include "engine/tween/tweens.h"
#include "engine/ui/pointer_clicks.h"
#include "engine/ui/ui_gather.h"

namespace engine {
namespace {

// Fills `silent` only when the platform has no audio device; the result then points into it, so it
// must outlive the device's users.
AudioDevice& AudioDeviceOf(const Platform& platform, std::unique_ptr<SilentAudioDevice>& silent) {
    if (platform.audio != nullptr) return *platform.audio;
    silent = std::make_unique<SilentAudioDevice>();
    return *silent;
}

const FileSource& FilesOf(const Platform& platform, const NoFiles& none) {
    if (platform.files != nullptr) return *platform.files;
    return none;
}

// A function-local static is ready whenever the first registration comes, even during static
// initialisation. Teardown doesn't empty it, so a reset registered once runs for each later
// runtime too.
std::vector<void (*)()>& TeardownList() {
    static std::vector<void (*)()> list;
    return list;
}

class TraceLogSink final : public LogSink {
public:
    explicit TraceLogSink(TraceWriter& trace) : _trace(trace) {}
    void Write(LogLevel level, std::string_view text) override {
        _trace.Emit("log", {{"level", ToString(level)}, {"text", text}});
    }

private:
    TraceWriter& _trace;
};

// Routines of a component end when its object is deactivated or destroyed.
class RoutineStopper final : public LifecycleObserver {
public:
    explicit RoutineStopper(Routines& routines) : _routines(routines) {}
    void OnDeactivated(Component& component) override {
        // The component's address is the owner key StartRoutine used. The flag spares components
        // that never started a routine the call.
        if (component.HasStartedRoutines()) _routines.StopAll(&component);
    }
    bool HearsOnlyRoutineOwners() const override { return true; }

private:
    Routines& _routines;
};

}  // namespace

// Members are built from top to bottom and destroyed in reverse, so one that uses another while
// being built or destroyed must stand below it.
struct Runtime::Services {
    explicit Services(RuntimeOptions& options);

    void Provide();
    void AttachScreen(Window& window, RenderDevice& render);
    void TakeEvents();
    void Render();
    void Frame(float unscaledDeltaTime);
    HapticsDevice& HapticsOf(HapticsDevice* given);
    NetworkProbe& NetworkOf(NetworkProbe* given);
    PreferenceStore& Preferences();
    // With no store built yet there is nothing to save, which counts as success.
    bool SavePreferences() { return !preferences || preferences->Save(); }
    void TraceFrame();
    void TracePreferenceWrite(const PreferenceWrite& write);

    Platform platform;
    NoFiles noFiles;  // when the platform brings no file source
    Clock clock;
    InputState input;
    std::vector<PlatformEvent> events;
    // The batch being handled. It swaps with `events` each frame, so both buffers keep their
    // capacity.
    std::vector<PlatformEvent> takenEvents;
    PlatformEventListener* eventListener = nullptr;
    RandomSource random;
    TraceWriter trace;
    // Before the routines, whose frames may hold the probe's lookups and pings.
    std::unique_ptr<RecordingHaptics> recordingHaptics;
    std::unique_ptr<ScriptedProbe> scriptedProbe;
    // Must stay below recordingHaptics and scriptedProbe: binding these two references fills those
    // pointers, and a pointer declared later would be reset to null by its own initialisation.
    HapticsDevice& haptics;
    NetworkProbe& network;
    Routines routines;
    Tweens tweens;
    PhysicsSystem physics;
    NavSystem navigation;
    // Before the world: its sources stop their voices as it goes.
    std::unique_ptr<SilentAudioDevice> silentAudio;
    AudioSystem audio;
    World world;
    // Lives in the world's services, hence its place below the world.
    Display& display;
    RoutineStopper routineStopper;
    Assets assets;
    SceneSystem scenes;
    DataStore* dataStore;
    std::filesystem::path dataDirectory;
    std::unique_ptr<PreferenceStore> preferences;
    PointerClicks clicks;
    // Holds a value exactly when platform.render is set; Render relies on that and dereferences it
    // unchecked.
    std::optional<RenderResources> renderResources;
    SceneGather sceneGather;
    UiGather uiGather;
    FramePacket packet;
    ConsoleSink console;
    TraceLogSink traceLog;
    bool consoleLog;
    bool quitRequested = false;
};

// The platform is moved out of the options first, so the later initialisers read the member and
// not options.platform.
Runtime::Services::Services(RuntimeOptions& options)
    : platform(std::move(options.platform)),
      random(options.seed),
      haptics(HapticsOf(platform.haptics)),
      network(NetworkOf(platform.network)),
      audio(AudioDeviceOf(platform, silentAudio), FilesOf(platform, noFiles)),
      display(world.GetServices().Local<Display>()),
      routineStopper(routines),
      assets(world, FilesOf(platform, noFiles)),
      scenes(world, assets, trace, [this] { SavePreferences(); }),
      dataStore(options.dataStore),
      dataDirectory(dataStore != nullptr ? dataStore->DataDirectory() : std::filesystem::path()),
      console(options.consoleLevel),
      traceLog(trace),
      consoleLog(options.consoleLog) {
    trace.Open(options.trace);
    events.reserve(64);
    takenEvents.reserve(64);
    if (platform.window != nullptr) display = {platform.window->Width(), platform.window->Height()};
    if (platform.render != nullptr) renderResources.emplace(*platform.render);
    Provide();
    world.AddObserver(routineStopper);
}

Runtime::Runtime(RuntimeOptions options) {
    if (s_current != nullptr) throw std::logic_error("Runtime: only one runtime may exist at a time");
    // s_current is still null while the services are built, and stays null if building them
    // throws, so another runtime can then be made.
    _services = std::make_unique<Services>(options);
    s_current = this;
    // The sinks live inside the services, so the destructor has to unregister them before the
    // services are freed.
    if (_services->consoleLog) Log::AddSink(&_services->console);
    if (_services->trace.Enabled()) Log::AddSink(&_services->traceLog);
}

Runtime::~Runtime() {
    // The store goes first, while the trace and the log sinks still work. The resets run with
    // s_current still set, but the services themselves are destroyed after this body, when no
    // runtime is current.
    _services->preferences.reset();
    Log::WriteQueued();
    for (void (*reset)() : TeardownList()) reset();
    DebugDraw::Reset();
    Log::RemoveSink(&_services->console);
    Log::RemoveSink(&_services->traceLog);
    s_current = nullptr;
}

HapticsDevice& Runtime::Services::HapticsOf(HapticsDevice* given) {
    if (given != nullptr) return *given;
    recordingHaptics = std::make_unique<RecordingHaptics>([this](const HapticPlay& play) {
        trace.Emit("haptic", {{"pattern", ToString(play.pattern)}});
    });
    return *recordingHaptics;
}

NetworkProbe& Runtime::Services::NetworkOf(NetworkProbe* given) {
    if (given != nullptr) return *given;
    // Scripted time follows the runtime's unscaled clock, not the system's, so it moves with the
    // frame times passed to Frame.
    scriptedProbe = std::make_unique<ScriptedProbe>([this] { return static_cast<double>(clock.UnscaledTime()); });
    return *scriptedProbe;
}

void Runtime::NoRuntime() { throw std::logic_error("no engine runtime exists"); }

void Runtime::AtTeardown(void (*reset)()) {
    auto& list = TeardownList();
    // A function registered twice still runs once, in the place of its first registration.
    if (std::find(list.begin(), list.end(), reset) == list.end()) list.push_back(reset);
}

World& Runtime::GetWorld() { return _services->world; }
Clock& Runtime::GetClock() { return _services->clock; }
InputState& Runtime::GetInput() { return _services->input; }
SceneSystem& Runtime::GetScenes() { return _services->scenes; }
Assets& Runtime::GetAssets() { return _services->assets; }
RandomSource& Runtime::GetRandom() { return _services->random; }
TraceWriter& Runtime::GetTrace() { return _services->trace; }
Routines& Runtime::GetRoutines() { return _services->routines; }
Tweens& Runtime::GetTweens() { return _services->tweens; }
PhysicsSystem& Runtime::GetPhysics() { return _services->physics; }
NavSystem& Runtime::GetNavigation() { return _services->navigation; }
AudioSystem& Runtime::GetAudio() { return _services->audio; }
const Platform& Runtime::GetPlatform() const { return _services->platform; }
void Runtime::AttachScreen(Window& window, RenderDevice& render) { _services->AttachScreen(window, render); }
const Display& Runtime::GetDisplay() const { return _services->display; }
RenderResources* Runtime::GetRenderResources() {
    return _services->renderResources ? &*_services->renderResources : nullptr;
}
const FramePacket& Runtime::LastPacket() const { return _services->packet; }
HapticsDevice& Runtime::GetHaptics() { return _services->haptics; }
NetworkProbe& Runtime::GetNetwork() { return _services->network; }
PreferenceStore& Runtime::GetPreferences() { return _services->Preferences(); }
const std::filesystem::path& Runtime::DataDirectory() const { return _services->dataDirectory; }
bool Runtime::SavePreferences() { return _services->SavePreferences(); }
void Runtime::PushEvent(const PlatformEvent& event) { _services->events.push_back(event); }
void Runtime::SetEventListener(PlatformEventListener* listener) { _services->eventListener = listener; }
void Runtime::Frame(float unscaledDeltaTime) { _services->Frame(unscaledDeltaTime); }
// Only raises a flag: the current frame runs to its end.
void Runtime::Quit() { _services->quitRequested = true; }
bool Runtime::QuitRequested() const { return _services->quitRequested; }

// If Quit is called during the third of 10 frames, that frame finishes and the other seven don't
// run. A quit requested beforehand runs none.
void Runtime::RunFrames(int count, float frameTime) {
    for (int i = 0; i < count && !_services->quitRequested; ++i) Frame(frameTime);
}

void Runtime::Services::Provide() {
    // The qualifier is needed: inside this struct, plain `Services` names the struct itself.
    engine::Services& services = world.GetServices();
    services.Provide(clock);
    services.Provide(input);
    services.Provide(random);
    services.Provide(trace);
    services.Provide(routines);
    services.Provide(tweens);
    services.Provide(physics);
    services.Provide(audio);
    services.Provide(navigation);
    services.Provide(scenes);
    services.Provide(assets);
    services.Provide(haptics);
    services.Provide(network);
}

void Runtime::Services::AttachScreen(Window& window, RenderDevice& render) {
    // Either one alone is enough to refuse, so a screen can be attached only once. The runtime
    // keeps plain pointers to both, so they must outlive its use of them.
    if (platform.window != nullptr || platform.render != nullptr) {
        throw std::logic_error("Runtime: a screen is attached to a runtime that has a window or a render device");
    }
    platform.window = &window;
    platform.render = &render;
    display = {window.Width(), window.Height()};
    renderResources.emplace(render);
}

void Runtime::Services::TakeEvents() {
    input.BeginFrame();
    if (platform.window != nullptr) platform.window->PollEvents(events);
    // An event's handling may queue more: those wait for the next frame.
    std::swap(events, takenEvents);
    for (const PlatformEvent& event : takenEvents) {
        // The listener hears an event before the runtime acts on it: during a resize event the
        // display still has the old size.
        if (eventListener != nullptr) eventListener->OnPlatformEvent(event);
        switch (event.kind) {
            case PlatformEvent::Kind::Resize:
                display = {event.width, event.height};
                if (platform.render != nullptr) platform.render->Resize(event.width, event.height);
                break;
            case PlatformEvent::Kind::Quit:
                quitRequested = true;
                break;
            default:
                input.Apply(event);
                break;
        }
    }
    takenEvents.clear();
}

void Runtime::Services::Render() {
    // Runs even without a render device, ahead of the early return.
    DebugDraw::RunPass();
    if (platform.render == nullptr) return;
    packet.Clear();
    sceneGather.Gather(world, *renderResources, packet);
    // Adds to the packet the scene was just gathered into, so one Submit carries both.
    uiGather.Gather(world, *renderResources, packet);
    platform.render->Submit(packet);
    if (platform.window != nullptr) platform.window->Present();
}

void Runtime::Services::Frame(float unscaledDeltaTime) {
    clock.BeginFrame(unscaledDeltaTime);
    // Comes before SetFrame, so lines queued earlier reach the trace under the previous frame's
    // number.
    Log::WriteQueued();
    trace.SetFrame(clock.FrameCount());
    world.SetTime(clock.Time());
    // Set before any game code of this frame runs, since timed waits count from these values:
    // WaitSeconds(0.5) taken at scaled time 2.0 is due at 2.5.
    routines.BeginFrame(clock.Time(), clock.UnscaledTime());
    audio.Advance(unscaledDeltaTime);
    TakeEvents();
    clicks.Step(world, input);
    world.RunStarts();
    // A frame may take no fixed step or several; in each, physics moves last, after the fixed
    // updates and navigation.
    while (clock.TakeFixedStep()) {
        world.RunFixedUpdates();
        navigation.Step(Clock::kFixedDeltaTime);
        physics.Step();
    }
    clock.EndFixedSteps();
    world.RunUpdates();
    // A routine started in the updates above has already run its first step; if that ended on
    // NextFrame, it resumes in the next frame's phase, not here.
    routines.ResumeFramePhase();
    tweens.Update(clock.DeltaTime(), clock.UnscaledDeltaTime());
    world.RunLateUpdates();
    Render();
    // Follows Render, so changes made by these routines show in the next frame's picture.
    routines.ResumeEndOfFramePhase();
    world.FlushDestroyed();
    scenes.EndOfFrame();
    // Late in the frame, so writes made by end-of-frame routines are in this commit.
    if (preferences) preferences->CommitAtEndOfFrame();
    TraceFrame();
}

PreferenceStore& Runtime::Services::Preferences() {
    if (!preferences) {
        // Built on first use, so a run that never touches preferences has no store to commit or
        // save.
        preferences = dataStore != nullptr ? std::make_unique<PreferenceStore>(*dataStore)
                                           : std::make_unique<PreferenceStore>();
        // Formatting every write for a trace nobody reads would cost more than the write itself.
        if (trace.Enabled()) {
            preferences->SetWriteListener([this](const PreferenceWrite& write) { TracePreferenceWrite(write); });
        }
    }
    return *preferences;
}

void Runtime::Services::TracePreferenceWrite(const PreferenceWrite& write) {
    if (!trace.Enabled()) return;
    // Both tables are indexed by enum value, so their order must match the enumerators'.
    static constexpr const char* kKinds[] = {"set", "delete", "delete_all"};
    static constexpr const char* kTypes[] = {"int", "float", "string"};
    nlohmann::json fields = {{"kind", kKinds[static_cast<int>(write.kind)]}, {"key", write.key}};
    // Without a type the event carries only the kind and the key.
    if (write.type) {
        fields["type"] = kTypes[static_cast<int>(*write.type)];
        fields["value"] = write.value;
    }
    trace.Emit("pref_write", fields);
}

void Runtime::Services::TraceFrame() {
    // Taken whether or not the trace is on, and after FlushDestroyed, so this frame's destructions
    // are counted. A frame that created and destroyed nothing emits no event.
    const WorldCounters counters = world.TakeCounters();
    if (trace.Enabled() && (counters.created != 0 || counters.destroyed != 0)) {
        trace.Emit("objects", {{"created", counters.created}, {"destroyed", counters.destroyed},
                               {"alive", world.ObjectCount()}});
    }
}

bool Application::IsEditor() { return Runtime::Current().GetPlatform().info.isEditor; }

std::string_view Application::Platform() { return Runtime::Current().GetPlatform().info.name; }

// An empty path when the runtime was given no data store.
const std::filesystem::path& Application::DataDirectory() { return Runtime::Current().DataDirectory(); }

void Application::Quit() { Runtime::Current().Quit(); }

}  // namespace engine
