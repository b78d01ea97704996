#pragma once
// The offscreen GL ES 3.0 device with a cube uploaded, and packets of cubes for it to draw.

#include <cmath>
#include <glm/gtc/matrix_transform.hpp>

#include "support/offscreen/offscreen_renderer.h"

namespace bench_render {

struct OffscreenDevice : offscreen::OffscreenRenderer {
    engine::MeshId cube = device.CreateMesh(offscreen::UnitCube("bench cube"));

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
