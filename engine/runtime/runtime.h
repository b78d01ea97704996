#pragma once
// The runtime owns the whole engine: the world of scene objects, time, input, scenes, data
// files, the random source and the trace, and runs the frame loop. Exactly one exists at a
// time; a test makes a fresh one and tears it down, and every static single instance that
// registered with AtTeardown is reset with it.
//
// One frame, the same in the window and headless:
//   1. platform events (pushed, and polled from the window) pass the event listener (the app's
//      lifecycle), then become this frame's readings and the display's size; a press and
//      release over one button click it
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
//
// The header holds the runtime's interface only: its services live behind runtime.cpp, so that
// a change to one of them, or to the frame, recompiles the runtime alone. A caller includes the
// header of each service it reaches through an accessor.

#include <cstdint>
#include <filesystem>
#include <memory>
#include <ostream>
#include <string_view>

#include "engine/core/log.h"
#include "engine/platform/platform.h"

namespace engine {

class Assets;
class AudioSystem;
class Clock;
class DataStore;
struct Display;
class InputState;
class NavSystem;
class PhysicsSystem;
class PreferenceStore;
class RandomSource;
class RenderResources;
class Routines;
class SceneSystem;
class TraceWriter;
class Tweens;
class World;

struct RuntimeOptions {
    // The host's devices; none by default (headless), and then no data files either.
    Platform platform;
    uint64_t seed = 0;
    std::ostream* trace = nullptr;
    // The console shows the log's lines at consoleLevel or above; the trace keeps every line.
    bool consoleLog = true;
    LogLevel consoleLevel = LogLevel::Warning;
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

    static Runtime& Current() {
        if (s_current == nullptr) NoRuntime();
        return *s_current;
    }
    static bool Exists() { return s_current != nullptr; }
    // Registers a reset of a static single instance, run when a runtime is torn down.
    static void AtTeardown(void (*reset)());

    World& GetWorld();
    Clock& GetClock();
    InputState& GetInput();
    SceneSystem& GetScenes();
    Assets& GetAssets();
    RandomSource& GetRandom();
    TraceWriter& GetTrace();
    Routines& GetRoutines();
    Tweens& GetTweens();
    PhysicsSystem& GetPhysics();
    NavSystem& GetNavigation();
    AudioSystem& GetAudio();
    const Platform& GetPlatform() const;
    // The window and its render device, for a runtime made before they were (booted on another
    // thread while the window opened); before the first frame. Throws std::logic_error when the
    // runtime has a window or a render device already.
    void AttachScreen(Window& window, RenderDevice& render);
    // The drawable's size: the window's, else the headless screen's; Resize events change it.
    const Display& GetDisplay() const;
    // The render device's meshes and textures; nullptr without a device.
    RenderResources* GetRenderResources();
    // What the last frame submitted to the render device.
    const FramePacket& LastPacket() const;
    // The platform's haptics and network probe, else the headless ones: haptics that write each
    // pattern to the trace, and a probe that finds every host up.
    HapticsDevice& GetHaptics();
    NetworkProbe& GetNetwork();
    // The player's preference store, opened on first use in the data store.
    PreferenceStore& GetPreferences();
    // The data store's folder; empty without a data store.
    const std::filesystem::path& DataDirectory() const;
    // Commits pending preference writes now and waits until they last (quit, background, scene
    // change, a result the player must not lose). False when they did not.
    bool SavePreferences();

    // Queues an event for the start of the next frame.
    void PushEvent(const PlatformEvent& event);
    // Null: none. It must outlive the frames it hears or be removed first.
    void SetEventListener(PlatformEventListener* listener);
    // Runs one frame that lasted `unscaledDeltaTime` seconds of real time.
    void Frame(float unscaledDeltaTime);
    void RunFrames(int count, float frameTime = kHeadlessFrameTime);

    void Quit();
    bool QuitRequested() const;

    static constexpr float kHeadlessFrameTime = 1.0f / 60.0f;

private:
    struct Services;

    [[noreturn]] static void NoRuntime();
    static inline Runtime* s_current = nullptr;

    std::unique_ptr<Services> _services;
};

// Facts about the running application.
class Application {
public:
    // True only inside an editor; the shipped game and the headless runs are not one.
    static bool IsEditor();
    // The platform's name (PlatformInfo::name).
    static std::string_view Platform();
    // The player's data folder (RuntimeOptions::dataDirectory).
    static const std::filesystem::path& DataDirectory();
    static void Quit();
};

}  // namespace engine
