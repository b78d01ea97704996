#pragma once
// Gathers a world's 3D view into a frame packet: its enabled cameras in increasing depth, its
// lights, one instance per visible renderer (mesh renderers with their mesh, sprite renderers
// as a quad of their size with their sprite) grouped into batches by mesh, texture, tint and blend,
// and its particle bodies. Each instance carries its renderer's own material colour; a colour
// with alpha below 1 draws transparent. Gathering again reuses the scratch lists.

#include <cstdint>
#include <vector>

#include "engine/platform/frame_packet.h"

namespace engine {

class Camera;
class RenderResources;
class Renderer;
class World;

class SceneGather {
public:
    // Appends to the packet (cleared by the caller) and sets its size to the world's display.
    void Gather(World& world, RenderResources& resources, FramePacket& packet);

private:
    // What orders a renderer's instance; its matrix and colour go into the packet only once
    // the draws are sorted, so that each instance is written once.
    struct Draw {
        MeshId mesh = 0;
        TextureId texture = NoTexture;
        bool tintMask = false;
        bool transparent = false;
        int32_t sortingOrder = 0;
        uint32_t instance = 0;  // into _renderers, in gather order
    };

    void GatherCameras(World& world, FramePacket& packet);
    void GatherLights(World& world, FramePacket& packet);
    void GatherRenderers(World& world, RenderResources& resources, FramePacket& packet);
    void GatherParticles(World& world, FramePacket& packet);

    std::vector<const Camera*> _cameraOrder;
    std::vector<Draw> _draws;
    std::vector<const Renderer*> _renderers;  // a pointer sorts lighter than its instance
};

}  // namespace engine
