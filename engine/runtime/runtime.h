#pragma once
// The runtime owns the whole engine: the world of scene objects, time, input, scenes, data
// files, the random source and the trace, and runs the frame loop. Exactly one exists at a
// time; a test makes a fresh one and tears it down, and every static single instance that
// registered with AtTeardown is reset with it.
//
// One frame, the same in the window and headless:
//   1. input events become this frame's readings; a press and release over one button click it
//   2. Start of components enabled since the last frame
//   3. fixed physics steps due (0.02 s of scaled time each): FixedUpdate, kinematic moves,
//      contact detection, then trigger enter and leave call-ins
//   4. Update
//   5. routines waiting for the next frame, for time or for a condition; then tweens and
//      delayed calls
//   6. LateUpdate
//   7. rendering (window only)
//   8. routines waiting for the end of the frame
//   9. deferred destruction, then a requested scene load; under the end-of-frame commit policy,
//      the preference commit
// Before step 1, the log lines that worker threads queued since the last frame are written.

#include <cstdint>
#include <filesystem>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "engine/assets/assets.h"
#include "engine/audio/audio_system.h"
#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/input/input.h"
#include "engine/prefs/preference_store.h"
#include "engine/physics/physics_system.h"
#include "engine/platform/audio_device.h"
#include "engine/platform/haptics_device.h"
#include "engine/platform/headless/recording_haptics.h"
#include "engine/platform/headless/scripted_probe.h"
#include "engine/platform/headless/silent_audio_device.h"
#include "engine/platform/network_probe.h"
#include "engine/platform/data_store.h"
#include "engine/routines/routines.h"
#include "engine/runtime/trace.h"
#include "engine/scene/scene_system.h"
#include "engine/scene/world.h"
#include "engine/time/clock.h"
#include "engine/tween/tweens.h"
#include "engine/ui/pointer_clicks.h"

namespace engine {

// $MIDGES_ASSET_DIR, else the source tree's assets folder.
std::filesystem::path DefaultAssetDirectory();

struct RuntimeOptions {
    std::filesystem::path assetDirectory = DefaultAssetDirectory();
    uint64_t seed = 0;
    std::ostream* trace = nullptr;
    bool consoleLog = true;
    // Where the player's preferences live and how they are committed; it must outlive the
    // runtime. Without one, preferences are kept in memory only.
    DataStore* dataStore = nullptr;
    // The host's sound output (it outlives the runtime); none: the silent device.
    AudioDevice* audio = nullptr;
    // The host's haptics and network probe (they outlive the runtime); none: the headless ones,
    // haptics that record each pattern in the trace and a probe that finds every host up.
    HapticsDevice* haptics = nullptr;
    NetworkProbe* network = nullptr;
};

class Runtime {
public:
    explicit Runtime(RuntimeOptions options = {});
    Runtime(const Runtime&) = delete;
    Runtime& operator=(const Runtime&) = delete;
    ~Runtime();

    // Inline: components reach the frame time through it, thousands of times a frame.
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
    AudioSystem& GetAudio() { return _audio; }
    HapticsDevice& GetHaptics() { return _haptics; }
    NetworkProbe& GetNetwork() { return _network; }
    // The player's preference store, opened on first use in the data store.
    PreferenceStore& GetPreferences();
    // The data store's folder; empty without a data store.
    const std::filesystem::path& DataDirectory() const { return _dataDirectory; }
    // Commits pending preference writes now and waits until they last (quit, background, scene
    // change, a result the player must not lose). False when they did not.
    bool SavePreferences();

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
        explicit TraceLogSink(TraceWriter& trace, Clock& clock) : _trace(trace), _clock(clock) {}
        void Write(LogLevel level, std::string_view text) override;

    private:
        TraceWriter& _trace;
        Clock& _clock;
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

    HapticsDevice& HapticsOf(HapticsDevice* given);
    NetworkProbe& NetworkOf(NetworkProbe* given);
    void TraceFrame();
    void TracePreferenceWrite(const PreferenceWrite& write);

    Clock _clock;
    InputState _input;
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
    // Before the world: its sources stop their voices as it goes.
    std::unique_ptr<SilentAudioDevice> _silentAudio;
    AudioSystem _audio;
    World _world;
    RoutineStopper _routineStopper;
    Assets _assets;
    SceneSystem _scenes;
    DataStore* _dataStore;
    std::filesystem::path _dataDirectory;
    std::unique_ptr<PreferenceStore> _preferences;
    PointerClicks _clicks;
    ConsoleSink _console;
    TraceLogSink _traceLog;
    bool _consoleLog;
    bool _quitRequested = false;
};

// Facts about the running application.
class Application {
public:
    // True only inside an editor; the shipped game and the headless runs are not one.
    static bool IsEditor() { return false; }
    static std::string_view Platform();
    static void Quit();
};

}  // namespace engine
