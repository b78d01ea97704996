#pragma once
// One frame as the render device sees it: everything visible, copied out of the world into flat
// arrays, with meshes and textures named by the device's own ids. It holds no pointer into
// live components, so a device may draw it later or on another thread. Gathering again
// reuses the arrays' capacity: a steady scene allocates nothing per frame.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/maths.h"
#include "engine/platform/particle_body.h"

namespace engine {

using MeshId = uint32_t;     // from RenderDevice::CreateMesh
using TextureId = uint32_t;  // from RenderDevice::CreateTexture; NoTexture draws plain colour
inline constexpr TextureId NoTexture = 0;

struct PixelRect {
    float x = 0.0f;  // pixels from the bottom left
    float y = 0.0f;
    float width = 0.0f;
    float height = 0.0f;
};

// Cameras draw in the order they stand in the packet (increasing depth).
struct PacketCamera {
    Matrix4 view{1.0f};        // right-handed, looking down -z
    Matrix4 projection{1.0f};  // clip space -1..1
    PixelRect viewport;
    Color background;
    bool clearColor = true;  // false: a camera drawn over the ones before it clears depth only
    // Alpha 0: a flat clear. Else a sky from background at the horizon to this at the top of
    // the view, and haze into background growing to the far plane.
    Color sky{0, 0, 0, 0};
    float farClip = 1000.0f;
};

struct PacketLight {
    enum class Kind { Directional, Point };
    Kind kind = Kind::Directional;
    Vector3 position{0.0f};
    Vector3 direction{0, 0, 1};  // where a directional light shines to
    Color color;
    float intensity = 1.0f;
    float range = 0.0f;
};

struct PacketInstance {
    Matrix4 localToWorld{1.0f};
    Color color;  // the renderer's own material colour
};

// Instances that share a mesh, a texture, its tint and a blend state: one draw call each.
// Opaque batches come first; transparent ones follow in sorting order, then in gather order.
struct InstanceBatch {
    MeshId mesh = 0;
    TextureId texture = NoTexture;
    bool transparent = false;
    int32_t sortingOrder = 0;
    uint32_t firstInstance = 0;  // into FramePacket::instances
    uint32_t instanceCount = 0;
    bool tintMask = false;  // the texture's alpha marks where the colour tints it; elsewhere its own
};

enum class TextAlign { Left, Center, Right };

// Text is a run of FramePacket::text.
struct TextRun {
    uint32_t offset = 0;
    uint32_t length = 0;
};

// A 3D label facing along its transform's forward; fontSize is in world units.
struct PacketWorldText {
    Matrix4 localToWorld{1.0f};
    TextRun text;
    float fontSize = 1.0f;
    Color color;
    TextAlign align = TextAlign::Center;
};

// A root canvas: UI items in its units, mapped to clip space by canvasToClip (an orthographic
// pixel projection for overlays; a camera's view and projection for camera and world canvases).
struct PacketCanvas {
    Matrix4 canvasToClip{1.0f};
    bool depthTest = false;  // world canvases are hidden behind nearer geometry
};

enum class FillKind { None, Horizontal, Vertical, Radial360 };

// UI items in draw order, already laid out; colours carry the fade groups' alpha.
struct PacketUiItem {
    enum class Kind { Image, Text };
    Kind kind = Kind::Image;
    uint32_t canvas = 0;  // into FramePacket::canvases
    PixelRect rect;       // canvas units
    Color color;
    TextureId texture = NoTexture;
    FillKind fill = FillKind::None;
    float fillAmount = 1.0f;
    TextRun text;
    float fontSize = 0.0f;  // canvas units
    TextAlign align = TextAlign::Center;
    bool fit = false;      // text shrinks below fontSize until it fits the rect
    float outline = 0.0f;  // a dark rim around the glyphs, in em (fractions of the font size)
};

struct FramePacket {
    int width = 0;  // drawable size in pixels
    int height = 0;
    std::vector<PacketCamera> cameras;
    std::vector<PacketLight> lights;
    Color ambient{0.4f, 0.4f, 0.45f, 1.0f};
    std::vector<PacketInstance> instances;
    std::vector<InstanceBatch> batches;
    std::vector<ParticleBody> particles;
    std::vector<PacketWorldText> worldTexts;
    std::vector<PacketCanvas> canvases;
    std::vector<PacketUiItem> ui;
    std::string text;  // every TextRun points into it

    // Empties every list and keeps its capacity.
    void Clear() {
        cameras.clear();
        lights.clear();
        instances.clear();
        batches.clear();
        particles.clear();
        worldTexts.clear();
        canvases.clear();
        ui.clear();
        text.clear();
    }
    TextRun AddText(std::string_view run) {
        TextRun result{static_cast<uint32_t>(text.size()), static_cast<uint32_t>(run.size())};
        text.append(run);
        return result;
    }
    std::string_view Text(TextRun run) const { return std::string_view(text).substr(run.offset, run.length); }
};

}  // namespace engine
