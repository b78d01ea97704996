#pragma once
// The window backend offscreen with the GL ES 3.0 device on it, and packets of cubes for it to
// draw; what the render benchmarks and the first-frame child share.

#include <fstream>
#include <glm/gtc/matrix_transform.hpp>
#include <sstream>
#include <string>

#include "backends/gles3/gles3_render_device.h"
#include "backends/sdl2/sdl_window.h"
#include "engine/runtime/runtime.h"

namespace bench_render {

inline std::string FontBytes() {
    std::ifstream file(engine::DefaultAssetDirectory() / "fonts/DejaVuSans-Bold.ttf", std::ios::binary);
    std::ostringstream bytes;
    bytes << file.rdbuf();
    return bytes.str();
}

inline engine::MeshData Cube() {
    engine::MeshData mesh;
    mesh.name = "bench cube";
    for (int axis = 0; axis < 3; ++axis) {
        for (float side : {-1.0f, 1.0f}) {
            engine::Vector3 n(0.0f), a(0.0f), b(0.0f);
            n[axis] = side;
            a[(axis + 1) % 3] = 0.5f;
            b[(axis + 2) % 3] = 0.5f;
            const auto first = static_cast<uint32_t>(mesh.positions.size());
            for (engine::Vector3 corner : {n * 0.5f - a - b, n * 0.5f + a - b, n * 0.5f + a + b, n * 0.5f - a + b}) {
                mesh.positions.push_back(corner);
                mesh.normals.push_back(n);
            }
            for (uint32_t i : {0u, 1u, 2u, 0u, 2u, 3u}) mesh.indices.push_back(first + i);
        }
    }
    return mesh;
}

struct OffscreenDevice {
    backend::SdlWindow window{{.offscreen = true, .multisamples = 0}};
    backend::Gles3RenderDevice device{FontBytes(), "DejaVuSans-Bold.ttf"};
    engine::MeshId cube = device.CreateMesh(Cube());

    // One camera on a grid of `count` small cubes in one batch, and a label.
    engine::FramePacket Packet(uint32_t count) const {
        engine::FramePacket packet;
        packet.width = window.Width();
        packet.height = window.Height();
        engine::PacketCamera camera;
        camera.view = glm::translate(glm::scale(engine::Matrix4(1.0f), {1, 1, -1}), {0, 0, 5});
        camera.projection = glm::perspective(glm::radians(60.0f), float(packet.width) / float(packet.height), 0.3f, 100.0f);
        camera.viewport = {0, 0, float(packet.width), float(packet.height)};
        camera.background = {0.5f, 0.8f, 1, 1};
        packet.cameras.push_back(camera);
        packet.lights.push_back({engine::PacketLight::Kind::Directional, {}, {0.3f, -1, 0.5f}, {1, 1, 1, 1}, 1, 0});
        packet.batches.push_back({cube, engine::NoTexture, false, 0, 0, count});
        const auto side = static_cast<uint32_t>(std::ceil(std::sqrt(float(count))));
        for (uint32_t i = 0; i < count; ++i) {
            const engine::Vector3 at(float(i % side) / float(side) * 4 - 2, float(i / side) / float(side) * 6 - 3, 0);
            packet.instances.push_back({glm::scale(glm::translate(engine::Matrix4(1.0f), at), engine::Vector3(0.02f)),
                                        {0.1f, 0.1f, 0.1f, 1}});
        }
        engine::PacketWorldText label;
        label.text = packet.AddText("10K");
        label.color = {1, 1, 1, 1};
        packet.worldTexts.push_back(label);
        return packet;
    }
};

}  // namespace bench_render
