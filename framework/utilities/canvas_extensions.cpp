/*
 * Maps a world point to a position for a UI element, passing from the main camera's view to the
 * canvas camera's when the canvas has one.
 */
#include "framework/utilities/canvas_extensions.h"

#include <stdexcept>

#include "engine/render/camera.h"
#include "engine/ui/canvas.h"
#include "engine/ui/ui.h"

namespace tarnel {

engine::Vector3 CanvasExtensions::GetRectPositionFromWorldPosition(engine::Vector3 worldPosition,
                                                                   const engine::RectTransform& rect) {
    const engine::Camera* main = engine::Camera::Main(rect.GetObject().GetWorld());
    if (main == nullptr) {
        throw std::logic_error("CanvasExtensions: no main camera (an enabled camera tagged \"MainCamera\")");
    }
    const engine::RectTransform* parent = rect.ParentRect();
    // Viewport coordinates are relative to the camera's view rather than in pixels, so the same
    // relative spot can be carried over to a canvas camera with a different pixel area.
    const engine::Vector3 viewport = main->WorldToViewportPoint(worldPosition);
    const engine::Canvas* canvas = rect.GetCanvas();
    // A rect outside any canvas is treated like one on an overlay canvas.
    if (canvas == nullptr || canvas->EffectiveMode() != engine::RenderMode::ScreenSpaceCamera) {
        return main->WorldToScreenPoint(worldPosition);
    }
    // The dereference needs worldCamera to be set whenever the effective mode is
    // ScreenSpaceCamera.
    const engine::Camera& canvasCamera = *canvas->worldCamera;
    const engine::Vector3 screen = canvasCamera.ViewportToScreenPoint(viewport);
    engine::Vector3 world(0.0f);
    if (parent == nullptr || !engine::UI::ScreenPointToWorldPointInRectangle(*parent, {screen.x, screen.y},
                                                                             &canvasCamera, world)) {
        return engine::Vector3(0.0f);
    }
    return world;
}

}  // namespace tarnel
