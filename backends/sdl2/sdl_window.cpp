/*
 * Opens an SDL window with an OpenGL ES context, drains SDL's event queue and swaps the buffers.
 * The constructor depends on its order: video first, then attributes, window, context, swap
 * interval, icon and sizes. UpdateSizes keeps the drawable size that Width, Height and the resize
 * check share, and gives the translator the same measurements for its positions.
 */
#include "backends/sdl2/sdl_window.h"

#include <stdexcept>

namespace backend {
namespace {

[[noreturn]] void Fail(const std::string& what) {
    throw std::runtime_error("sdl2: " + what + ": " + SDL_GetError());
}

// SDL reads these while it creates a window and its context, so they must be set before each
// attempt. The reset drops what an earlier attempt left.
void SetGlAttributes(int multisamples) {
    SDL_GL_ResetAttributes();
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
    SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_MULTISAMPLEBUFFERS, multisamples > 0 ? 1 : 0);
    SDL_GL_SetAttribute(SDL_GL_MULTISAMPLESAMPLES, multisamples);
}

void SetIcon(SDL_Window* window, const engine::ImageData& icon) {
    // The surface borrows the icon's pixels, in rows of width * 4 bytes: 64 pixels make 256.
    // SDL_SetWindowIcon takes its own copy, so the surface can be freed right after.
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormatFrom(const_cast<uint8_t*>(icon.pixels.data()), icon.width,
                                                              icon.height, 32, icon.width * 4, SDL_PIXELFORMAT_RGBA32);
    if (surface == nullptr) Fail("cannot use the icon '" + icon.name + "'");
    SDL_SetWindowIcon(window, surface);
    SDL_FreeSurface(surface);
}

// SDL's video and the GL driver stay loaded from the first window to the end of the process:
// unloading them when a window closes gains nothing, and the memory the driver leaves behind
// then reads as leaked. Only a window that wants the other video driver restarts them.
void StartVideo(bool offscreen) {
    static int running = -1;  // the offscreen flag the video runs with
    if (running == static_cast<int>(offscreen)) return;
    if (running >= 0) {
        SDL_GL_UnloadLibrary();
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        // Marked as stopped before the restart, so a start that throws below leaves -1 and the
        // next window tries again.
        running = -1;
    }
    // SDL picks its video driver as the subsystem starts, so the hint has to come before
    // SDL_InitSubSystem.
    if (offscreen) {
        SDL_SetHint(SDL_HINT_VIDEODRIVER, "offscreen");
    } else {
        SDL_ResetHint(SDL_HINT_VIDEODRIVER);
    }
    SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
    SDL_SetHint(SDL_HINT_ANDROID_TRAP_BACK_BUTTON, "1");
    SDL_SetHint(SDL_HINT_ORIENTATIONS, "Portrait PortraitUpsideDown");
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) Fail("cannot start the video subsystem");
    if (SDL_GL_LoadLibrary(nullptr) != 0) {
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        Fail("cannot load the OpenGL ES library");
    }
    running = static_cast<int>(offscreen);
}

}  // namespace

SdlWindow::SdlWindow(const SdlWindowOptions& options) {
    StartVideo(options.offscreen);
    // The video outlives its windows: what is still queued belongs to one closed before this one,
    // and its leaving or coming back would pause or resume this one's game.
    SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);

    const Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
    // With 4 samples this tries 4, then 0; the window is made anew because its pixel format is
    // chosen at creation. With 0 the first pass is also the last.
    for (int samples : {options.multisamples, 0}) {
        SetGlAttributes(samples);
        _window = SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, options.width,
                                   options.height, flags);
        if (_window != nullptr) _context = SDL_GL_CreateContext(_window);
        // The last pass keeps a window that got no context, so the error below can tell which of
        // the two failed.
        if (_context != nullptr || samples == 0) break;
        if (_window != nullptr) SDL_DestroyWindow(_window);
        _window = nullptr;
    }
    if (_context == nullptr) {
        const std::string what = _window == nullptr ? "cannot open the window" : "no OpenGL ES 3.0 context";
        if (_window != nullptr) SDL_DestroyWindow(_window);
        Fail(what);
    }
    // -1 asks for adaptive vsync and 1 for plain vsync. When both are refused, _swap stays
    // Immediate.
    if (SDL_GL_SetSwapInterval(-1) == 0) {
        _swap = SwapMode::AdaptiveVsync;
    } else if (SDL_GL_SetSwapInterval(1) == 0) {
        _swap = SwapMode::Vsync;
    }
    if (options.icon != nullptr) SetIcon(_window, *options.icon);
    UpdateSizes();
}

SdlWindow::~SdlWindow() {
    SDL_GL_DeleteContext(_context);
    SDL_DestroyWindow(_window);
}

// The translator gets new sizes each time, but only a change of the drawable's pixels counts as a
// resize.
bool SdlWindow::UpdateSizes() {
    int windowWidth = 0, windowHeight = 0, drawableWidth = 0, drawableHeight = 0;
    SDL_GetWindowSize(_window, &windowWidth, &windowHeight);
    SDL_GL_GetDrawableSize(_window, &drawableWidth, &drawableHeight);
    _translator.SetSizes(windowWidth, windowHeight, drawableWidth, drawableHeight);
    const bool changed = drawableWidth != _drawableWidth || drawableHeight != _drawableHeight;
    _drawableWidth = drawableWidth;
    _drawableHeight = drawableHeight;
    return changed;
}

void SdlWindow::PollEvents(std::vector<engine::PlatformEvent>& out) {
    SDL_Event event;
    while (SDL_PollEvent(&event) != 0) {
        // Sizes are updated in queue order, so pointer events behind this one are already
        // translated with the new sizes.
        if (event.type == SDL_WINDOWEVENT && event.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) {
            if (UpdateSizes()) {
                out.push_back(
                    {.kind = engine::PlatformEvent::Kind::Resize, .width = _drawableWidth, .height = _drawableHeight});
            }
            continue;
        }
        _translator.Translate(event, out);
    }
}

void SdlWindow::Present() { SDL_GL_SwapWindow(_window); }

}  // namespace backend
