#pragma once
// A render device that can be made again: a page's WebGL context can be lost (the GPU reset, the
// tab evicted) and restored with none of its resources. It keeps what was uploaded, and Remake
// makes a new device and uploads it all again in the same order, so every id the runtime holds
// names the same mesh or texture. While `hold` says so (the context is lost, or what the frame
// shows is not yet saved) frames are not drawn and the canvas keeps the last one.

#include <functional>
#include <memory>
#include <utility>
#include <vector>

#include "engine/platform/render_device.h"

namespace backend {

class RestorableRenderDevice final : public engine::RenderDevice {
public:
    using Make = std::function<std::unique_ptr<engine::RenderDevice>()>;
    RestorableRenderDevice(Make make, std::function<bool()> hold);

    engine::MeshId CreateMesh(const engine::MeshData& mesh) override;
    engine::TextureId CreateTexture(const engine::ImageData& image) override;
    void Resize(int width, int height) override;
    void Submit(const engine::FramePacket& packet) override;
    bool ReadPixels(engine::ImageData& out) override { return _device->ReadPixels(out); }

    // Throws std::logic_error if the new device hands out other ids than the first did.
    void Remake();
    int Remakes() const { return _remakes; }

private:
    Make _make;
    std::function<bool()> _hold;
    std::unique_ptr<engine::RenderDevice> _device;
    std::vector<std::pair<engine::MeshId, engine::MeshData>> _meshes;
    std::vector<std::pair<engine::TextureId, engine::ImageData>> _textures;
    int _width = 0;
    int _height = 0;
    int _remakes = 0;
};

}  // namespace backend
