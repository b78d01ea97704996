#pragma once
// The drawable's size in pixels, as the platform last reported it: cameras and screen canvases
// lay out against it. A world without a window keeps the screen a window opens at.

#include "engine/platform/window.h"

namespace engine {

struct Display {
    int width = kDefaultScreenWidth;
    int height = kDefaultScreenHeight;
};

}  // namespace engine
