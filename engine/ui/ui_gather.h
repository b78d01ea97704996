#pragma once
// Gathers a world's text and UI into a frame packet: its 3D labels, its root canvases in draw
// order with their canvas-to-clip matrices, and every visible image and text label laid out in
// its canvas, in draw order, with the fade groups' alpha in its colour. Texts are copied into
// the packet. Gathering again reuses the scratch list.

#include <vector>

#include "engine/platform/frame_packet.h"

namespace engine {

class Canvas;
class RenderResources;
class World;

class UiGather {
public:
    // Appends to the packet (cleared by the caller, its size set).
    void Gather(World& world, RenderResources& resources, FramePacket& packet);

private:
    void GatherWorldTexts(World& world, FramePacket& packet);
    void GatherCanvas(const Canvas& canvas, RenderResources& resources, FramePacket& packet);

    std::vector<Canvas*> _rootCanvases;
};

}  // namespace engine
