#include "app/web/web_host.h"

#include <emscripten/emscripten.h>

#include <algorithm>
#include <stdexcept>
#include <string>

#include "app/graphics/game_graphics.h"
#include "backends/gles3/gles3_render_device.h"
#include "backends/web/web_audio.h"
#include "engine/core/log.h"
#include "engine/render/render_resources.h"
#include "engine/runtime/runtime.h"

namespace midges_app {
namespace {

constexpr const char* kCanvas = "#canvas";
constexpr float kTargetFrameTime = 1.0f / 60.0f;
// A frame after a stall (a background tab, a debugger) counts as this long at most, so the swarm
// does not jump through a gate it never touched.
constexpr float kLongestFrame = 0.1f;

std::unique_ptr<engine::RenderDevice> MakeRenderer(const engine::FileSource& files) {
    std::unique_ptr<backend::FontAtlas> font;
    try {
        font = BakeLabelFont(files);
    } catch (const std::runtime_error& error) {
        font = BlankFontAfter(error);
    }
    return std::make_unique<backend::Gles3RenderDevice>(std::move(font));
}

}  // namespace

WebHost::WebHost(const std::filesystem::path& assetDirectory, backend::WebDataStore& data,
                 std::optional<float> frameTime)
    : _files(assetDirectory),
      _data(data),
      _canvas(kCanvas, [this] { Frame(0.0f); }),
      _render([this] { return MakeRenderer(_files); },
              [this] { return _canvas.ContextLost() || _data.Flushing(); }),
      _frameTime(frameTime) {
    backend::ResumeAudioOnGestures();
}

engine::Platform WebHost::MakePlatform() {
    engine::Platform platform;
    platform.window = &_hostWindow;
    platform.render = &_render;
    platform.files = &_files;
    platform.haptics = &_haptics;
    platform.network = &_network;
    return platform;
}

// A page has no frame cap: it plays until the page closes.
void WebHost::Run(engine::Runtime& runtime, std::optional<int>, FrameDriver* driver) {
    if (engine::RenderResources* resources = runtime.GetRenderResources()) LoadSpritesFromPng(*resources, _files);
    _loop.Begin(runtime, driver, FrameLoop::FinishedDriver::LetGo);
    // Never returns: the browser calls AnimationFrame once per animation frame from here on.
    emscripten_set_main_loop_arg(AnimationFrame, this, 0, 1);
}

void WebHost::AnimationFrame(void* host) {
    auto& self = *static_cast<WebHost*>(host);
    try {
        if (self._canvas.TakeRestored()) self._render.Remake();
        self.Frame(self.NextFrameTime());
    } catch (const std::exception& error) {
        engine::Log::Error("midges: {}", error.what());
        emscripten_cancel_main_loop();
    }
}

// Also called from the page's hidden and pagehide events, between two animation frames.
void WebHost::Frame(float seconds) {
    if (!_loop.Running() || _loop.Step([seconds] { return seconds; })) return;
    _loop.End();
    emscripten_cancel_main_loop();
}

float WebHost::NextFrameTime() {
    if (_frameTime) return *_frameTime;
    const double now = emscripten_get_now() / 1000.0;
    const double last = _lastFrameStart.value_or(now - kTargetFrameTime);
    _lastFrameStart = now;
    return std::clamp(static_cast<float>(now - last), 0.0f, kLongestFrame);
}

void WebHost::HostWindow::PollEvents(std::vector<engine::PlatformEvent>& out) { _host._canvas.PollEvents(out); }

}  // namespace midges_app
