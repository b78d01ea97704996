#pragma once
// What draws a frame packet: a GPU renderer, or the headless device that records what it was
// given. Meshes and textures are uploaded once and named by id in every packet after.

#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/maths.h"
#include "engine/platform/frame_packet.h"

namespace engine {

struct MeshData {
    std::string name;  // for error messages
    std::vector<Vector3> positions;
    std::vector<Vector3> normals;
    std::vector<Vector2> uvs;          // empty or one per position
    std::vector<uint32_t> indices;     // triangles
    // A closed surface with every triangle counter-clockwise seen from outside: its inner faces
    // never show, and a device may skip them.
    bool closed = false;
};

// RGBA, 8 bits a channel, rows from the top.
struct ImageData {
    std::string name;
    int width = 0;
    int height = 0;
    std::vector<uint8_t> pixels;
};

class RenderDevice {
public:
    virtual ~RenderDevice() = default;

    virtual MeshId CreateMesh(const MeshData& mesh) = 0;
    virtual TextureId CreateTexture(const ImageData& image) = 0;
    // The drawable size changed (a resized window, a rotated phone).
    virtual void Resize(int width, int height) = 0;
    // Draws the packet; the window presents it.
    virtual void Submit(const FramePacket& packet) = 0;
    // The last frame drawn, for screenshots; false where the device keeps no pixels.
    virtual bool ReadPixels(ImageData& out) = 0;
};

}  // namespace engine
