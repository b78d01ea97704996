#pragma once
// The game on the desktop host offscreen, at a fixed frame time, on saved data of the test's
// own: SDL events pushed into the window reach it as a person's would, and every frame's
// picture is kept before it is presented.

#include <SDL.h>
#include <gtest/gtest.h>

#include <atomic>
#include <cmath>
#include <optional>

#include "app/desktop/desktop_host.h"
#include "app/registration.h"
#include "engine/runtime/asset_directory.h"
#include "engine/runtime/runtime.h"
#include "engine/runtime/scene_system.h"
#include "engine/scene/world.h"
#include "game/flow/game_controller.h"
#include "support/runtime_fixture.h"

namespace desktop_tests {

struct Rgba {
    int r = 0, g = 0, b = 0, a = 0;
};

// Counts the flushes that follow the preference store's commits.
class CountingStore final : public engine::DataStore {
public:
    explicit CountingStore(std::filesystem::path folder) : _folder(std::move(folder)) {}
    std::filesystem::path DataDirectory() const override { return _folder; }
    engine::CommitPolicy Policy() const override { return engine::CommitPolicy::WriterThread; }
    void Flush() override { ++flushes; }

    std::atomic<int> flushes = 0;

private:
    std::filesystem::path _folder;
};

class DesktopGame : public ::testing::Test {
protected:
    // On a window of `width` x `height` logical points: other sizes are other phones' shapes.
    explicit DesktopGame(int width = engine::kDefaultScreenWidth, int height = engine::kDefaultScreenHeight)
        : host({.assetDirectory = engine::DefaultAssetDirectory(), .offscreen = true, .width = width, .height = height}) {
        host.OpenWindow();
        midges_app::RegisterAllTypes();
        engine::RuntimeOptions options;
        options.platform = host.MakePlatform();
        options.dataStore = &store;
        options.consoleLog = false;
        runtime.emplace(options);
        runtime->GetScenes().LoadNow("InitScene");
        host.SetCapture(true);
    }

    void Frames(int count) { host.Run(*runtime, count, nullptr); }
    // Runs frames until `done` holds; false if it did not within `limit` frames.
    template <class F>
    bool RunUntil(F done, int limit = 2000) {
        for (int i = 0; i < limit; ++i) {
            if (done()) return true;
            Frames(1);
        }
        return done();
    }
    static midges::GameController* Game() { return midges::GameController::Instance(); }
    static bool InState(midges::GameState state) { return Game() != nullptr && Game()->GameState() == state; }
    bool WaitForTap() { return RunUntil([] { return InState(midges::GameState::TapToStart); }); }

    // SDL finger and mouse events; finger positions 0..1 from the top left.
    static void Finger(Uint32 type, float x, float y, SDL_FingerID finger = 1) {
        SDL_Event event{};
        event.type = type;
        event.tfinger.touchId = 3;
        event.tfinger.fingerId = finger;
        event.tfinger.x = x;
        event.tfinger.y = y;
        SDL_PushEvent(&event);
    }
    static void Mouse(Uint32 type, int x, int y, Uint32 which = 0) {
        SDL_Event event{};
        event.type = type;
        if (type == SDL_MOUSEMOTION) {
            event.motion.which = which;
            event.motion.x = x;
            event.motion.y = y;
        } else {
            event.button.which = which;
            event.button.button = SDL_BUTTON_LEFT;
            event.button.x = x;
            event.button.y = y;
        }
        SDL_PushEvent(&event);
    }
    static void Window(Uint8 what) {
        SDL_Event event{};
        event.type = SDL_WINDOWEVENT;
        event.window.event = what;
        SDL_PushEvent(&event);
    }
    static void Key(SDL_Keycode key) {
        SDL_Event event{};
        event.type = SDL_KEYDOWN;
        event.key.keysym.sym = key;
        SDL_PushEvent(&event);
    }

    engine::Vector3 PositionOf(std::string_view object) {
        engine::SceneObject* found = runtime->GetWorld().Find(object);
        EXPECT_NE(found, nullptr) << object;
        return found != nullptr ? found->GetTransform().Position() : engine::Vector3(0.0f);
    }
    // Where a world point shows in the last frame, in pixels from the top left.
    engine::Vector2 ScreenOf(engine::Vector3 world) const {
        const engine::PacketCamera& camera = runtime->LastPacket().cameras.at(0);
        const engine::Vector4 clip = camera.projection * camera.view * engine::Vector4(world, 1.0f);
        const float x = camera.viewport.x + (clip.x / clip.w + 1.0f) * 0.5f * camera.viewport.width;
        const float y = camera.viewport.y + (clip.y / clip.w + 1.0f) * 0.5f * camera.viewport.height;
        return {x, static_cast<float>(host.LastFrame().height) - y};
    }
    // x, y in pixels from the top left of the last frame.
    Rgba At(int x, int y) const {
        const engine::ImageData& frame = host.LastFrame();
        const size_t i = (static_cast<size_t>(y) * static_cast<size_t>(frame.width) + static_cast<size_t>(x)) * 4;
        return {frame.pixels[i], frame.pixels[i + 1], frame.pixels[i + 2], frame.pixels[i + 3]};
    }
    // Pixels around (x, y), `radius` each way and clipped to the frame, for which `test` holds.
    template <class F>
    int CountAround(engine::Vector2 centre, int radiusX, int radiusY, F test) const {
        const engine::ImageData& frame = host.LastFrame();
        int n = 0;
        const int cx = static_cast<int>(std::lround(centre.x));
        const int cy = static_cast<int>(std::lround(centre.y));
        for (int y = std::max(cy - radiusY, 0); y <= std::min(cy + radiusY, frame.height - 1); ++y) {
            for (int x = std::max(cx - radiusX, 0); x <= std::min(cx + radiusX, frame.width - 1); ++x) {
                n += test(At(x, y)) ? 1 : 0;
            }
        }
        return n;
    }

    testing_support::TempDir data;
    CountingStore store{data.Path()};
    midges_app::DesktopHost host;
    std::optional<engine::Runtime> runtime;
};

inline bool White(Rgba c) { return c.r > 235 && c.g > 235 && c.b > 235; }
inline bool Dark(Rgba c) { return c.r < 70 && c.g < 70 && c.b < 70; }

}  // namespace desktop_tests
