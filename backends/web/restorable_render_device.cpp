/*
 * Wraps a render device and keeps a copy of each mesh and image uploaded through it, to fill a new
 * device with the same content. Calls go on to the inner device, though Submit may drop a packet
 * and Resize is remembered. Remake replays the records and checks each id.
 */
#include "backends/web/restorable_render_device.h"

#include <stdexcept>
#include <string>
#include <utility>

namespace backend {

RestorableRenderDevice::RestorableRenderDevice(Make make, std::function<bool()> hold)
    : _make(std::move(make)), _hold(std::move(hold)), _device(_make()) {}

engine::MeshId RestorableRenderDevice::CreateMesh(const engine::MeshData& mesh) {
    const engine::MeshId id = _device->CreateMesh(mesh);
    _meshes.emplace_back(id, mesh);
    return id;
}

engine::TextureId RestorableRenderDevice::CreateTexture(const engine::ImageData& image) {
    const engine::TextureId id = _device->CreateTexture(image);
    _textures.emplace_back(id, image);
    return id;
}

void RestorableRenderDevice::Resize(int width, int height) {
    _width = width;
    _height = height;
    _device->Resize(width, height);
}

void RestorableRenderDevice::Submit(const engine::FramePacket& packet) {
    // An empty _hold never holds a frame back.
    if (_hold && _hold()) return;
    _device->Submit(packet);
}

void RestorableRenderDevice::Remake() {
    _device.reset();  // its GL names died with the context
    _device = _make();
    // Meshes all go before textures here, so an id must not depend on how the two kinds were first
    // interleaved.
    for (const auto& [id, mesh] : _meshes) {
        if (_device->CreateMesh(mesh) != id) {
            throw std::logic_error("RestorableRenderDevice: the remade device numbers the mesh '" + mesh.name +
                                   "' differently");
        }
    }
    for (const auto& [id, image] : _textures) {
        if (_device->CreateTexture(image) != id) {
            throw std::logic_error("RestorableRenderDevice: the remade device numbers the texture '" + image.name +
                                   "' differently");
        }
    }
    // A width of 0 means no Resize has come yet.
    if (_width > 0) _device->Resize(_width, _height);
    ++_remakes;
}

}  // namespace backend
