#pragma once
// The host of runs that draw: an SDL2 window with the GL ES 3.0 renderer on it, on the screen
// (frame time from the clock, paced by vsync) or offscreen on SDL's offscreen driver (a fixed
// frame time, as headless runs have, so that screenshots and render tests need no display and
// come out the same each run). The window's lifecycle and back key reach the game as platform
// events, through the frame loop; sprites are PNG files under the asset folder's sprites/. On
// the screen, haptics rumble through SDL and the network monitor probes on the system's sockets;
// offscreen runs keep the headless haptics and scripted probe, so they stay the same each run
// and send nothing.

#include <filesystem>
#include <future>
#include <memory>
#include <optional>
#include <vector>

#include "app/frame_loop.h"
#include "app/host.h"
#include "backends/disk/disk_file_source.h"
#include "backends/gles3/gles3_render_device.h"
#include "backends/posix/posix_network_probe.h"
#include "backends/sdl2/sdl_haptics.h"
#include "backends/sdl2/sdl_window.h"

namespace midges_app {

struct DesktopHostOptions {
    std::filesystem::path assetDirectory;
    bool offscreen = false;
    // Seconds a frame lasts offscreen.
    float frameTime = 1.0f / 60.0f;
    // The window's size in logical points; other sizes are other phones' shapes.
    int width = engine::kDefaultScreenWidth;
    int height = engine::kDefaultScreenHeight;
};

class DesktopHost final : public Host {
public:
    // The devices that need no window (the files, and on the screen haptics and the network
    // probe); MakePlatform has the window and its renderer once OpenWindow made them.
    explicit DesktopHost(const DesktopHostOptions& options);
    ~DesktopHost() override;
    DesktopHost(const DesktopHost&) = delete;
    DesktopHost& operator=(const DesktopHost&) = delete;

    // The labels' font baking, for the caller to run on a thread of its own before OpenWindow,
    // which then waits for it; left here, OpenWindow bakes it on a thread of its own while SDL
    // makes the window and its context, which need no font.
    std::packaged_task<std::unique_ptr<backend::FontAtlas>()> TakeFontBaking();
    // Throws std::runtime_error naming the icon or saying what SDL refused; a font that cannot be
    // read or is refused logs one error naming it, and labels then show no text. Once.
    void OpenWindow();

    engine::Platform MakePlatform() override;
    // After OpenWindow.
    void Run(engine::Runtime& runtime, std::optional<int> frameCap, FrameDriver* driver) override;
    std::optional<float> FixedFrameTime() const override;

    // With capture on, the pixels of every frame are kept before it is presented.
    void SetCapture(bool capture) { _capture = capture; }
    // The last frame captured; empty before one.
    const engine::ImageData& LastFrame() const { return _lastFrame; }

    // After OpenWindow.
    backend::SdlWindow& Window() { return *_window; }
    const backend::Gles3RenderDevice& Renderer() const { return *_render; }

private:
    // The SDL window as the runtime sees it: a frame is captured before it is presented.
    class HostWindow final : public engine::Window {
    public:
        explicit HostWindow(DesktopHost& host) : _host(host) {}
        void PollEvents(std::vector<engine::PlatformEvent>& out) override;
        int Width() const override { return _host._window->Width(); }
        int Height() const override { return _host._window->Height(); }
        void Present() override;

    private:
        DesktopHost& _host;
    };

    float NextFrameTime();

    backend::DiskFileSource _files;
    DesktopHostOptions _options;
    std::optional<backend::SdlHaptics> _haptics;  // on the screen, when SDL's haptics start
    std::optional<backend::PosixNetworkProbe> _network;  // on the screen
    std::packaged_task<std::unique_ptr<backend::FontAtlas>()> _fontBaking;
    std::future<std::unique_ptr<backend::FontAtlas>> _font;
    std::optional<backend::SdlWindow> _window;
    std::unique_ptr<backend::Gles3RenderDevice> _render;
    HostWindow _hostWindow{*this};
    FrameLoop _loop;
    bool _capture = false;
    engine::ImageData _lastFrame;
    std::optional<double> _lastFrameStart;
};

}  // namespace midges_app
