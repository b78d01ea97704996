#pragma once
// The render list: everything visible in one frame, gathered into flat arrays that the window
// backend draws without touching the scene. Strings and materials are views into the
// components, valid until the scene next changes (the backend draws right after gathering).
// Gathering again reuses the arrays, so a steady scene allocates nothing per frame.

#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

#include "engine/core/maths.h"
#include "engine/render/light.h"
#include "engine/render/material.h"
#include "engine/render/particle_effect.h"
#include "engine/render/rect.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/label.h"

namespace engine {

struct CameraDraw {
    Matrix4 view{1.0f};
    Matrix4 projection{1.0f};
    Rect pixelRect;
    Color background;
    int32_t depth = 0;
};

struct LightDraw {
    LightKind kind = LightKind::Directional;
    Vector3 position{0.0f};
    Vector3 direction{0, 0, 1};
    Color color;
    float intensity = 1.0f;
    float range = 0.0f;
};

struct MeshDraw {
    Matrix4 localToWorld{1.0f};
    std::string_view mesh;
    const Material* material = nullptr;
    int32_t sortingOrder = 0;
};

struct SpriteDraw {
    Matrix4 localToWorld{1.0f};
    std::string_view sprite;
    Vector2 size{1.0f};
    const Material* material = nullptr;
    int32_t sortingOrder = 0;
};

struct Label3DDraw {
    Matrix4 localToWorld{1.0f};
    std::string_view text;
    float fontSize = 0.0f;
    float characterSize = 0.0f;
    Color color;
    TextAlignment alignment = TextAlignment::Center;
};

// A root canvas. Its elements' rects are in its space: pixels for screen canvases, the
// canvas's local units (mapped by localToWorld) for world canvases.
struct CanvasDraw {
    RenderMode mode = RenderMode::ScreenSpaceOverlay;
    Matrix4 localToWorld{1.0f};
    int camera = -1;  // index into Cameras() for camera and world canvases, -1 for none
    float planeDistance = 0.0f;
    int32_t sortingOrder = 0;
};

// A UI element, in draw order. Colours carry the element's fade alpha.
struct UiDraw {
    enum class Kind { Image, Text };
    Kind kind = Kind::Image;
    int canvas = 0;  // index into Canvases()
    Rect rect;
    Vector2 scale{1.0f};  // canvas units per element unit: font sizes scale by it
    Color color;
    float alpha = 1.0f;
    std::string_view sprite;
    FillMethod fillMethod = FillMethod::None;
    float fillAmount = 1.0f;
    std::string_view text;
    float fontSize = 0.0f;
    TextAlignment alignment = TextAlignment::Center;
};

class RenderList {
public:
    // Replaces the contents with what is visible in the world now.
    void Gather(World& world);

    // Enabled cameras in increasing depth.
    std::span<const CameraDraw> Cameras() const { return _cameras; }
    std::span<const LightDraw> Lights() const { return _lights; }
    std::span<const MeshDraw> Meshes() const { return _meshes; }
    std::span<const SpriteDraw> Sprites() const { return _sprites; }
    std::span<const ParticleBody> Particles() const { return _particles; }
    std::span<const Label3DDraw> Labels3D() const { return _labels; }
    // Root canvases in draw order, and their elements in draw order.
    std::span<const CanvasDraw> Canvases() const { return _canvases; }
    std::span<const UiDraw> UiElements() const { return _ui; }

private:
    void GatherCameras(World& world);
    void GatherScene(World& world);
    void GatherCanvases(World& world);
    int CameraIndex(const Camera* camera) const;

    std::vector<const Camera*> _cameraOrder;
    std::vector<CameraDraw> _cameras;
    std::vector<LightDraw> _lights;
    std::vector<MeshDraw> _meshes;
    std::vector<SpriteDraw> _sprites;
    std::vector<ParticleBody> _particles;
    std::vector<Label3DDraw> _labels;
    std::vector<Canvas*> _rootCanvases;
    std::vector<CanvasDraw> _canvases;
    std::vector<UiDraw> _ui;
};

}  // namespace engine
