#pragma once
// The drawable's size in pixels, as the platform last reported it: cameras and screen canvases
// lay out against it. A world without a window keeps the portrait phone screen of headless runs.

namespace engine {

struct Display {
    static constexpr int kHeadlessWidth = 1080;
    static constexpr int kHeadlessHeight = 1920;

    int width = kHeadlessWidth;
    int height = kHeadlessHeight;
};

}  // namespace engine
