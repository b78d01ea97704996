#pragma once
// The desktop (and phone) window on SDL2: a portrait, resizable, high-DPI window with an
// OpenGL ES 3.0 context current on the calling thread, its events as PlatformEvents, and the
// swap that presents each frame with adaptive vsync where the driver has it, else vsync.
// Offscreen, SDL's offscreen driver renders through EGL (Mesa's software renderer where there
// is no GPU), so tests and screenshots need no display. SDL's video stays up from the first
// window to the end of the process.

#include <SDL.h>

#include <string>
#include <vector>

#include "backends/sdl2/sdl_event_translator.h"
#include "engine/platform/render_device.h"
#include "engine/platform/window.h"

namespace backend {

struct SdlWindowOptions {
    std::string title = "Midges";
    int width = engine::kDefaultScreenWidth;  // logical points: SDL scales them on high-DPI screens
    int height = engine::kDefaultScreenHeight;
    bool offscreen = false;
    int multisamples = 4;  // 0 for none; the window falls back to none when the driver refuses
    const engine::ImageData* icon = nullptr;
};

enum class SwapMode { AdaptiveVsync, Vsync, Immediate };

class SdlWindow final : public engine::Window {
public:
    // Throws std::runtime_error with SDL's message when the window or its context cannot be made.
    explicit SdlWindow(const SdlWindowOptions& options);
    ~SdlWindow() override;
    SdlWindow(const SdlWindow&) = delete;
    SdlWindow& operator=(const SdlWindow&) = delete;

    // A resize reports the new drawable size as a Resize event.
    void PollEvents(std::vector<engine::PlatformEvent>& out) override;
    int Width() const override { return _drawableWidth; }
    int Height() const override { return _drawableHeight; }
    void Present() override;

    // Without vsync the host paces the frames itself.
    SwapMode Swap() const { return _swap; }

private:
    bool UpdateSizes();

    SDL_Window* _window = nullptr;
    SDL_GLContext _context = nullptr;
    SwapMode _swap = SwapMode::Immediate;
    int _drawableWidth = 0;
    int _drawableHeight = 0;
    SdlEventTranslator _translator;
};

}  // namespace backend
