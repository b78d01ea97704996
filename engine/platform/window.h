#pragma once
// The surface the game is shown on: a desktop window, a browser canvas, or none at all. It
// turns the platform's own events into PlatformEvents and presents what the render device drew.

#include <vector>

#include "engine/platform/platform_event.h"

namespace engine {

// The screen of a run without a window, and the size a window opens at: an input script's
// pixels and the stand-in's taps land on the same spot in a headless and a screenshot run.
inline constexpr int kDefaultScreenWidth = 540;
inline constexpr int kDefaultScreenHeight = 960;

class Window {
public:
    virtual ~Window() = default;

    // Appends the events that arrived since the last call; never blocks.
    virtual void PollEvents(std::vector<PlatformEvent>& out) = 0;
    // Drawable size in pixels (what Screen::Width and Screen::Height report).
    virtual int Width() const = 0;
    virtual int Height() const = 0;
    // Shows the frame the render device has drawn.
    virtual void Present() = 0;
};

}  // namespace engine
