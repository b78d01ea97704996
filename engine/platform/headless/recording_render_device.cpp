/*
 * Keeps names and counts in place of GPU resources and draws; a mesh or texture id is the length
 * of its name list after the append.
 */
#include "engine/platform/headless/recording_render_device.h"

namespace engine {

MeshId RecordingRenderDevice::CreateMesh(const MeshData& mesh) {
    _meshes.push_back(mesh.name);
    return static_cast<MeshId>(_meshes.size());
}

TextureId RecordingRenderDevice::CreateTexture(const ImageData& image) {
    _textures.push_back(image.name);
    return static_cast<TextureId>(_textures.size());
}

void RecordingRenderDevice::Resize(int width, int height) {
    _width = width;
    _height = height;
}

void RecordingRenderDevice::Submit(const FramePacket& packet) {
    ++_submits;
    // The packet's size replaces whatever Resize set last.
    _width = packet.width;
    _height = packet.height;
    // Filled by position, so the order must match the fields of PacketCounts.
    _last = {packet.cameras.size(), packet.lights.size(), packet.instances.size(), packet.batches.size(),
             packet.particles.size(), packet.worldTexts.size(), packet.canvases.size(), packet.ui.size(),
             packet.text.size()};
}

}  // namespace engine
