#pragma once
// The runtime owns the whole engine: the world of scene objects, time, input, scenes, data
// files, the random source and the trace, and runs the frame loop. Exactly one exists at a
// time; a test makes a fresh one and tears it down, and every static single instance that
// registered with AtTeardown is reset with it.
//
// One frame, the same in the window and headless:
//   1. platform events (pushed, and polled from the window) become this frame's readings and the
//      display's size; a press and release over one button click it
//   2. Start of components enabled since the last frame
//   3. fixed physics steps due (0.02 s of scaled time each): FixedUpdate, the navigation crowd's
//      step, kinematic moves, contact detection, then trigger enter and leave call-ins
//   4. Update
//   5. routines waiting for the next frame, for time or for a condition; then tweens and
//      delayed calls
//   6. LateUpdate
//   7. rendering: the debug-draw pass (clears the shapes, runs the drawers); then, with a render
//      device, the world gathered into the frame packet, submitted, and the window presented
//   8. routines waiting for the end of the frame
//   9. deferred destruction, then a requested scene load; under the end-of-frame commit policy,
//      the preference commit
// Before step 1, the log lines that worker threads queued since the last frame are written.

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "engine/assets/assets.h"
#include "engine/audio/audio_system.h"
#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/core/trace_writer.h"
#include "engine/input/input.h"
#include "engine/nav/nav_system.h"
#include "engine/physics/physics_system.h"
#include "engine/platform/audio_device.h"
#include "engine/platform/data_store.h"
#include "engine/platform/haptics_device.h"
#include "engine/platform/headless/disk_file_source.h"
#include "engine/platform/headless/recording_haptics.h"
#include "engine/platform/headless/scripted_probe.h"
#include "engine/platform/headless/silent_audio_device.h"
#include "engine/platform/network_probe.h"
#include "engine/platform/platform.h"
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

// $MIDGES_ASSET_DIR, else the source tree's assets folder.
std::filesystem::path DefaultAssetDirectory();

struct RuntimeOptions {
    // The host's devices; none by default (headless). Without a file source the data files come
    // from assetDirectory on disk.
    Platform platform;
    std::filesystem::path assetDirectory = DefaultAssetDirectory();
    uint64_t seed = 0;
    std::ostream* trace = nullptr;
    bool consoleLog = true;
    // Where the player's preferences live and how they are committed; it must outlive the
    // runtime. Without one, preferences are kept in memory only.
    DataStore* dataStore = nullptr;
};

class Runtime {
public:
    explicit Runtime(RuntimeOptions options = {});
    Runtime(const Runtime&) = delete;
    Runtime& operator=(const Runtime&) = delete;
    ~Runtime();

    // Inline: the facades (Time) reach the frame time through it, thousands of times a frame.
    static Runtime& Current() {
        if (s_current == nullptr) NoRuntime();
        return *s_current;
    }
    static bool Exists();
    // Registers a reset of a static single instance, run when a runtime is torn down.
    static void AtTeardown(void (*reset)());

    World& GetWorld() { return _world; }
    Clock& GetClock() { return _clock; }
    InputState& GetInput() { return _input; }
    SceneSystem& GetScenes() { return _scenes; }
    Assets& GetAssets() { return _assets; }
    RandomSource& GetRandom() { return _random; }
    TraceWriter& GetTrace() { return _trace; }
    Routines& GetRoutines() { return _routines; }
    Tweens& GetTweens() { return _tweens; }
    PhysicsSystem& GetPhysics() { return _physics; }
    NavSystem& GetNavigation() { return _navigation; }
    AudioSystem& GetAudio() { return _audio; }
    const Platform& GetPlatform() const { return _platform; }
    // The drawable's size: the window's, else the headless screen's; Resize events change it.
    const Display& GetDisplay() const { return _display; }
    // The render device's meshes and textures; nullptr without a device.
    RenderResources* GetRenderResources() { return _renderResources ? &*_renderResources : nullptr; }
    // What the last frame submitted to the render device.
    const FramePacket& LastPacket() const { return _packet; }
    // The platform's haptics and network probe, else the headless ones: haptics that write each
    // pattern to the trace, and a probe that finds every host up.
    HapticsDevice& GetHaptics() { return _haptics; }
    NetworkProbe& GetNetwork() { return _network; }
    // The player's preference store, opened on first use in the data store.
    PreferenceStore& GetPreferences();
    // The data store's folder; empty without a data store.
    const std::filesystem::path& DataDirectory() const { return _dataDirectory; }
    // Commits pending preference writes now and waits until they last (quit, background, scene
    // change, a result the player must not lose). False when they did not.
    bool SavePreferences();

    // Queues an event for the start of the next frame.
    void PushEvent(const PlatformEvent& event) { _events.push_back(event); }
    // Runs one frame that lasted `unscaledDeltaTime` seconds of real time.
    void Frame(float unscaledDeltaTime);
    void RunFrames(int count, float frameTime = kHeadlessFrameTime);

    void Quit() { _quitRequested = true; }
    bool QuitRequested() const { return _quitRequested; }

    static constexpr float kHeadlessFrameTime = 1.0f / 60.0f;

private:
    [[noreturn]] static void NoRuntime();
    static inline Runtime* s_current = nullptr;
    class TraceLogSink final : public LogSink {
    public:
        explicit TraceLogSink(TraceWriter& trace) : _trace(trace) {}
        void Write(LogLevel level, std::string_view text) override;

    private:
        TraceWriter& _trace;
    };

    // Routines of a component end when its object is deactivated or destroyed.
    class RoutineStopper final : public LifecycleObserver {
    public:
        explicit RoutineStopper(Routines& routines) : _routines(routines) {}
        void OnDeactivated(Component& component) override {
            if (component.HasStartedRoutines()) _routines.StopAll(&component);
        }
        bool HearsOnlyRoutineOwners() const override { return true; }

    private:
        Routines& _routines;
    };

    void ProvideServices();
    void TakeEvents();
    void Render();
    HapticsDevice& HapticsOf(HapticsDevice* given);
    NetworkProbe& NetworkOf(NetworkProbe* given);
    void TraceFrame();
    void TracePreferenceWrite(const PreferenceWrite& write);

    Platform _platform;
    std::unique_ptr<DiskFileSource> _diskFiles;  // when the platform brings no file source
    Clock _clock;
    InputState _input;
    std::vector<PlatformEvent> _events;
    std::vector<PlatformEvent> _takenEvents;
    RandomSource _random;
    TraceWriter _trace;
    // Before the routines, whose frames may hold the probe's lookups and pings.
    std::unique_ptr<RecordingHaptics> _recordingHaptics;
    std::unique_ptr<ScriptedProbe> _scriptedProbe;
    HapticsDevice& _haptics;
    NetworkProbe& _network;
    Routines _routines;
    Tweens _tweens;
    PhysicsSystem _physics;
    NavSystem _navigation;
    // Before the world: its sources stop their voices as it goes.
    std::unique_ptr<SilentAudioDevice> _silentAudio;
    AudioSystem _audio;
    World _world;
    Display& _display;
    RoutineStopper _routineStopper;
    Assets _assets;
    SceneSystem _scenes;
    DataStore* _dataStore;
    std::filesystem::path _dataDirectory;
    std::unique_ptr<PreferenceStore> _preferences;
    PointerClicks _clicks;
    std::optional<RenderResources> _renderResources;
    SceneGather _sceneGather;
    UiGather _uiGather;
    FramePacket _packet;
    ConsoleSink _console;
    TraceLogSink _traceLog;
    bool _consoleLog;
    bool _quitRequested = false;
};

// Facts about the running application.
class Application {
public:
    // True only inside an editor; the shipped game and the headless runs are not one.
    static bool IsEditor() { return Runtime::Current().GetPlatform().info.isEditor; }
    // The platform's name (PlatformInfo::name).
    static std::string_view Platform();
    static void Quit();
};

}  // namespace engine
