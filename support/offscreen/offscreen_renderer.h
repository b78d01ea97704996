#pragma once
// The GL ES 3.0 device on an offscreen window (SDL's offscreen driver, Mesa's software renderer
// where there is no GPU) with the bundled font, and a unit cube to draw: what the render tests
// and the render benchmarks stand on.

#include <string>

#include "backends/gles3/gles3_render_device.h"
#include "backends/sdl2/sdl_window.h"

namespace offscreen {

// The bytes of the bundled DejaVu Sans Bold.
std::string BundledFont();

// A cube of side 1 about the origin; `name` is the one its errors give.
engine::MeshData UnitCube(std::string name);

struct OffscreenRenderer {
    backend::SdlWindow window{{.offscreen = true, .multisamples = 0}};
    backend::Gles3RenderDevice device{std::make_unique<backend::FontAtlas>(BundledFont(), "DejaVuSans-Bold.ttf")};
};

}  // namespace offscreen
