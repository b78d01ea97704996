#pragma once
// The offscreen GL ES 3.0 device, small meshes, and a packet with one camera at (0, 0, -5)
// looking along +z at the origin.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <glm/gtc/matrix_transform.hpp>

#include "engine/platform/frame_packet.h"
#include "support/offscreen/offscreen_renderer.h"

namespace gles3_tests {

struct Rgba {
    int r = 0, g = 0, b = 0, a = 0;
};

// A unit cube about the origin.
inline engine::MeshData Cube() { return offscreen::UnitCube("test cube"); }

// A unit square in the xy plane, facing -z (towards the camera).
inline engine::MeshData Square() {
    engine::MeshData mesh;
    mesh.name = "test square";
    mesh.positions = {{-0.5f, -0.5f, 0}, {0.5f, -0.5f, 0}, {0.5f, 0.5f, 0}, {-0.5f, 0.5f, 0}};
    mesh.normals.assign(4, {0, 0, -1});
    mesh.indices = {0, 1, 2, 0, 2, 3};
    return mesh;
}

class RenderTest : public ::testing::Test {
protected:
    static constexpr int kWidth = 540;
    static constexpr int kHeight = 960;

    RenderTest() {
        packet.width = window.Width();
        packet.height = window.Height();
        engine::PacketCamera camera;
        camera.view = glm::scale(engine::Matrix4(1.0f), {1, 1, -1}) *
                      glm::translate(engine::Matrix4(1.0f), -kCameraPosition);
        camera.projection = glm::perspective(glm::radians(60.0f), float(kWidth) / kHeight, 0.3f, 100.0f);
        camera.viewport = {0, 0, float(kWidth), float(kHeight)};
        camera.background = {1, 1, 1, 1};
        packet.cameras.push_back(camera);
        packet.ambient = {1, 1, 1, 1};  // unlit colours come out as they are
    }

    // Appends a batch of `count` instances of `mesh` in `color`, each placed by `place(i)`.
    template <class F>
    void AddBatch(engine::MeshId mesh, engine::Color color, uint32_t count, F place, bool transparent = false) {
        packet.batches.push_back(
            {mesh, engine::NoTexture, transparent, 0, static_cast<uint32_t>(packet.instances.size()), count});
        for (uint32_t i = 0; i < count; ++i) packet.instances.push_back(engine::PacketInstance{place(i), color});
    }

    // An overlay canvas in pixels.
    uint32_t AddOverlay() {
        packet.canvases.push_back({glm::ortho(0.0f, float(kWidth), 0.0f, float(kHeight))});
        return static_cast<uint32_t>(packet.canvases.size() - 1);
    }

    void Draw() {
        device.Submit(packet);
        ASSERT_TRUE(device.ReadPixels(pixels));
    }
    // x from the left, y from the bottom.
    Rgba At(int x, int y) const {
        const size_t i = (static_cast<size_t>(kHeight - 1 - y) * kWidth + static_cast<size_t>(x)) * 4;
        return {pixels.pixels[i], pixels.pixels[i + 1], pixels.pixels[i + 2], pixels.pixels[i + 3]};
    }
    // Pixels in [x0, x1) x [y0, y1) for which `test` holds.
    template <class F>
    int Count(int x0, int y0, int x1, int y1, F test) const {
        int n = 0;
        for (int y = y0; y < y1; ++y) {
            for (int x = x0; x < x1; ++x) n += test(At(x, y)) ? 1 : 0;
        }
        return n;
    }

    static inline const engine::Vector3 kCameraPosition{0, 0, -5};

    offscreen::OffscreenRenderer offscreen;
    backend::SdlWindow& window = offscreen.window;
    backend::Gles3RenderDevice& device = offscreen.device;
    engine::FramePacket packet;
    engine::ImageData pixels;
};

inline bool Near(Rgba c, Rgba expected, int tolerance = 4) {
    return std::abs(c.r - expected.r) <= tolerance && std::abs(c.g - expected.g) <= tolerance &&
           std::abs(c.b - expected.b) <= tolerance;
}

}  // namespace gles3_tests
