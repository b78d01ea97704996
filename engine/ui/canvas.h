#pragma once
// A canvas: the root of a tree of UI elements and the space their rects are laid out in.
// An overlay canvas covers the screen in pixels, drawn over everything; a camera canvas covers
// the screen too but sits at planeDistance in front of its camera (without a camera it acts as
// an overlay); a world canvas is a flat board in the 3D scene, in the local units of its
// transform. Screen canvases scale their reference resolution to the screen, matching the
// width (0), the height (1) or a blend between them.

#include <array>
#include <span>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/core/handle.h"
#include "engine/core/maths.h"
#include "engine/render/camera.h"
#include "engine/scene/codecs.h"
#include "engine/scene/component.h"
#include "engine/scene/component_store.h"
#include "engine/scene/enabled_set.h"

namespace engine {

enum class RenderMode { ScreenSpaceOverlay, ScreenSpaceCamera, WorldSpace };

template <>
struct EnumMembers<RenderMode> {
    static constexpr std::array values{
        std::pair{std::string_view("ScreenSpaceOverlay"), RenderMode::ScreenSpaceOverlay},
        std::pair{std::string_view("ScreenSpaceCamera"), RenderMode::ScreenSpaceCamera},
        std::pair{std::string_view("WorldSpace"), RenderMode::WorldSpace}};
};

class Canvas final : public Component {
public:
    static void Describe(TypeBuilder<Canvas>& type) {
        type.Field("renderMode", &Canvas::renderMode)
            .Field("worldCamera", &Canvas::worldCamera)
            .Field("planeDistance", &Canvas::planeDistance)
            .Field("sortingOrder", &Canvas::sortingOrder)
            .Field("referenceResolution", &Canvas::referenceResolution)
            .Field("matchWidthOrHeight", &Canvas::matchWidthOrHeight);
    }
    static std::span<Canvas* const> AllEnabled(World& world) { return EnabledSet<Canvas>::Of(world).Items(); }
    // Enabled canvases with no enabled canvas above them, in draw order: world and camera
    // canvases first, overlays last, each by sorting order, then in the order enabled.
    static void RootCanvasesInDrawOrder(World& world, std::vector<Canvas*>& out);

    void OnEnable();
    void OnDisable() { EnabledSet<Canvas>::Of(*this).Remove(*this); }

    // The mode it draws in: a camera canvas without a camera is an overlay.
    RenderMode EffectiveMode() const;
    // Pixels per canvas unit on screen canvases; 1 on world canvases.
    float ScaleFactor() const;
    bool IsRootCanvas() const;
    // The camera that sees this canvas: its own for camera canvases, its own or the main
    // camera for world canvases, none for overlays.
    Camera* EventCamera() const;
    // A screen pixel in this canvas's space; false when the canvas cannot be hit there (a
    // world canvas seen edge-on, or with no camera).
    bool ScreenToCanvasPoint(Vector2 screen, Vector2& canvasPoint) const;

    RenderMode renderMode = RenderMode::ScreenSpaceOverlay;
    Ref<Camera> worldCamera;
    float planeDistance = 100.0f;
    int32_t sortingOrder = 0;
    Vector2 referenceResolution{1080.0f, 1920.0f};
    float matchWidthOrHeight = 0.0f;

private:
    friend class EnabledSet<Canvas>;
    int _enabledSlot = -1;
    uint64_t _enableSequence = 0;
};

}  // namespace engine
