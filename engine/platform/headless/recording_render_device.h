#pragma once
// The render device of headless runs: draws nothing, and records what it was given so that a
// test can read what a window would have shown. Recording copies no packet: a steady frame
// allocates nothing here either.

#include <cstddef>
#include <string>
#include <vector>

#include "engine/platform/render_device.h"

namespace engine {

struct PacketCounts {
    std::size_t cameras = 0;
    std::size_t lights = 0;
    std::size_t instances = 0;
    std::size_t batches = 0;
    std::size_t particles = 0;
    std::size_t worldTexts = 0;
    std::size_t canvases = 0;
    std::size_t ui = 0;
    std::size_t textBytes = 0;
    friend bool operator==(const PacketCounts&, const PacketCounts&) = default;
};

class RecordingRenderDevice final : public RenderDevice {
public:
    MeshId CreateMesh(const MeshData& mesh) override;
    TextureId CreateTexture(const ImageData& image) override;
    void Resize(int width, int height) override;
    void Submit(const FramePacket& packet) override;
    bool ReadPixels(ImageData&) override { return false; }

    // By id - 1: ids count from 1, in order of creation.
    const std::vector<std::string>& MeshNames() const { return _meshes; }
    const std::vector<std::string>& TextureNames() const { return _textures; }
    int Width() const { return _width; }
    int Height() const { return _height; }
    int Submits() const { return _submits; }
    const PacketCounts& LastCounts() const { return _last; }

private:
    std::vector<std::string> _meshes;
    std::vector<std::string> _textures;
    int _width = 0;
    int _height = 0;
    int _submits = 0;
    PacketCounts _last;
};

}  // namespace engine
