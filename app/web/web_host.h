#pragma once
// The host of the game in a browser page: the canvas (WebGL 2) with the GL ES 3.0 renderer on it,
// the page's touches, mouse and keys, its sound through the browser's OpenAL, its haptics
// through navigator.vibrate, the browser's online state as the network probe, and the player's
// progress in IndexedDB. Run hands each frame to the browser: one frame per animation-frame
// callback, then back to the page; it never returns (the stack it was called on stays, as the
// browser's main loop keeps it). The frames run in the frame loop of every host
// (app/frame_loop.h): a page that goes hidden, away or out of focus is a focus lost and runs one
// more frame at once, so the lifecycle pauses and saves before the page sleeps. A driver (the
// stand-in) plays until it has finished; the page goes on after it. Nothing is drawn while the
// WebGL context is lost, nor while progress just committed is on its way to IndexedDB, so a win
// never shows before it lasts.

#include <filesystem>
#include <memory>
#include <optional>
#include <vector>

#include "app/frame_loop.h"
#include "app/host.h"
#include "backends/disk/disk_file_source.h"
#include "backends/web/restorable_render_device.h"
#include "backends/web/web_canvas.h"
#include "backends/web/web_data_store.h"
#include "backends/web/web_haptics.h"
#include "backends/web/web_network_probe.h"

namespace midges_app {

class WebHost final : public Host {
public:
    // The assets are the page's packed files under `assetDirectory`; the data store was loaded
    // before the boot. With `frameTime` every frame lasts that long whatever the clock says (the
    // stand-in's runs, which then play as they do headless). Throws std::runtime_error naming
    // the font or what the browser refused.
    WebHost(const std::filesystem::path& assetDirectory, backend::WebDataStore& data,
            std::optional<float> frameTime = std::nullopt);
    WebHost(const WebHost&) = delete;
    WebHost& operator=(const WebHost&) = delete;

    engine::Platform MakePlatform() override;
    void Run(engine::Runtime& runtime, std::optional<int> frameCap, FrameDriver* driver) override;
    std::optional<float> FixedFrameTime() const override { return _frameTime; }

private:
    class HostWindow final : public engine::Window {
    public:
        explicit HostWindow(WebHost& host) : _host(host) {}
        void PollEvents(std::vector<engine::PlatformEvent>& out) override;
        int Width() const override { return _host._canvas.Width(); }
        int Height() const override { return _host._canvas.Height(); }
        void Present() override {}

    private:
        WebHost& _host;
    };

    static void AnimationFrame(void* host);
    void Frame(float seconds);
    float NextFrameTime();

    backend::DiskFileSource _files;
    backend::WebDataStore& _data;
    backend::WebCanvas _canvas;
    backend::RestorableRenderDevice _render;
    backend::WebHaptics _haptics;
    backend::WebNetworkProbe _network;
    HostWindow _hostWindow{*this};
    FrameLoop _loop;
    std::optional<float> _frameTime;
    std::optional<double> _lastFrameStart;
};

}  // namespace midges_app
