/*
 * Owns the files, window, renderer and optional devices of a desktop run and hands them to the
 * runtime as plain pointers, so the host must outlive the runtime that uses them. OpenWindow has
 * to come before Run; MakePlatform works before and after it, but gives the window and renderer
 * only once they exist. The font atlas reaches the renderer through a packaged task and its
 * future, whichever thread runs the task. Run gives the frame loop a function that measures each
 * frame and, without vsync, paces it.
 */
#include "app/desktop/desktop_host.h"

#include <SDL.h>

#include <algorithm>
#include <functional>
#include <stdexcept>
#include <string_view>

#include "app/graphics/game_graphics.h"
#include "backends/png/png_codec.h"
#include "engine/core/log.h"
#include "engine/render/render_resources.h"
#include "engine/runtime/runtime.h"

namespace midges_app {
namespace {

constexpr const char* kIcon = "sprites/icon.png";
constexpr float kTargetFrameTime = 1.0f / 60.0f;
// A frame after a stall (a dragged window, a debugger) counts as this long at most, so the
// swarm does not jump through a gate it never touched.
constexpr float kLongestFrame = 0.1f;

std::string ReadAsset(const engine::FileSource& files, const char* path) {
    std::optional<std::string> bytes = files.Read(path);
    if (!bytes) throw std::runtime_error("desktop: cannot read " + files.Describe(path));
    return std::move(*bytes);
}

std::unique_ptr<backend::FontAtlas> TakeFont(std::future<std::unique_ptr<backend::FontAtlas>>& baking) {
    try {
        // get rethrows here what the baking threw on its own thread. A runtime error leads to a
        // blank atlas; other exceptions pass on to the caller of OpenWindow.
        return baking.get();
    } catch (const std::runtime_error& error) {
        return BlankFontAfter(error);
    }
}

// The counter starts at an arbitrary point, so only the difference between two readings has a
// meaning.
double Seconds() { return static_cast<double>(SDL_GetPerformanceCounter()) / static_cast<double>(SDL_GetPerformanceFrequency()); }

}  // namespace

// The baking task captures `this` and reads _files, so the host must live until the task has run.
// The future is taken at once, because TakeFontBaking may later move the task away.
DesktopHost::DesktopHost(const DesktopHostOptions& options)
    : _files(options.assetDirectory),
      _options(options),
      _fontBaking([this] { return BakeLabelFont(_files); }),
      _font(_fontBaking.get_future()) {
    if (options.offscreen) return;
    _network.emplace();
    try {
        _haptics.emplace();
    } catch (const std::runtime_error& error) {
        engine::Log::Warning("{}; haptic patterns play nothing", error.what());
    }
}

// Members are destroyed in reverse order of declaration, so the renderer goes before the window
// whose GL context it uses.
DesktopHost::~DesktopHost() = default;

void DesktopHost::OpenWindow() {
    if (_window) throw std::logic_error("desktop: the window is open already");
    // Named and declared outside the `if` because a future from std::async waits in its
    // destructor: as a temporary it would finish the baking before the window is begun.
    std::future<void> baking;
    // The task is no longer valid once TakeFontBaking has moved it out; whoever took it must then
    // run it, or TakeFont below waits without end.
    if (_fontBaking.valid()) baking = std::async(std::launch::async, std::move(_fontBaking));
    const engine::ImageData icon = backend::DecodePng(ReadAsset(_files, kIcon), _files.Describe(kIcon));
    _window.emplace(backend::SdlWindowOptions{.width = _options.width,
                                              .height = _options.height,
                                              .offscreen = _options.offscreen,
                                              .multisamples = _options.offscreen ? 0 : 4,
                                              .icon = &icon});
    _render = std::make_unique<backend::Gles3RenderDevice>(TakeFont(_font));
    _render->WarmUp();
}

std::packaged_task<std::unique_ptr<backend::FontAtlas>()> DesktopHost::TakeFontBaking() {
    return std::move(_fontBaking);
}

engine::Platform DesktopHost::MakePlatform() {
    engine::Platform platform;
    if (_window) platform.window = &_hostWindow;
    platform.render = _render.get();
    platform.files = &_files;
    if (_haptics) platform.haptics = &*_haptics;
    if (_network) platform.network = &*_network;
    return platform;
}

std::optional<float> DesktopHost::FixedFrameTime() const {
    return _options.offscreen ? std::optional<float>(_options.frameTime) : std::nullopt;
}

void DesktopHost::Run(engine::Runtime& runtime, std::optional<int> frameCap, FrameDriver* driver) {
    if (!_window) throw std::logic_error("desktop: frames run before the window is open");
    if (engine::RenderResources* resources = runtime.GetRenderResources()) LoadSpritesFromPng(*resources, _files);
    // Cleared so that a second Run does not count the pause since the first as a frame.
    _lastFrameStart.reset();
    _loop.Run(runtime, frameCap, driver, [this] { return NextFrameTime(); });
}

float DesktopHost::NextFrameTime() {
    if (_options.offscreen) return _options.frameTime;
    double now = Seconds();
    if (!_lastFrameStart) {
        // The first frame has no earlier one to measure from, so it is given the target time of
        // 1/60 s.
        _lastFrameStart = now - kTargetFrameTime;
    } else if (_window->Swap() == backend::SwapMode::Immediate) {
        // Without vsync the frames are paced here, else they would spin as fast as GL draws.
        const double wait = *_lastFrameStart + kTargetFrameTime - now;
        // The wait is cut to whole milliseconds, so 10.7 ms left gives a delay of 10. The clock is
        // read again afterwards because the delay may last longer than asked.
        if (wait > 0) SDL_Delay(static_cast<Uint32>(wait * 1000.0));
        now = Seconds();
    }
    const auto elapsed = static_cast<float>(now - *_lastFrameStart);
    _lastFrameStart = now;
    // After a stall of 2.5 s the frame counts as 0.1 s, while _lastFrameStart already holds the
    // real time, so the rest is dropped and not made up later.
    return std::clamp(elapsed, 0.0f, kLongestFrame);
}

void DesktopHost::HostWindow::PollEvents(std::vector<engine::PlatformEvent>& out) { _host._window->PollEvents(out); }

void DesktopHost::HostWindow::Present() {
    // The back buffer's contents are undefined after a swap, so the pixels must be read first.
    if (_host._capture) _host._render->ReadPixels(_host._lastFrame);
    _host._window->Present();
}

}  // namespace midges_app
