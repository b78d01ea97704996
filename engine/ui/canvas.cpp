/*
 * Orders root canvases for drawing, computes the scale that fits a canvas to the display, and maps
 * screen points onto a canvas. The screen-space modes use screen coordinates directly, while a
 * world-space canvas needs a camera to cast the point onto its plane.
 */
#include "engine/ui/canvas.h"

#include <algorithm>
#include <cmath>

#include "engine/render/display.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/world.h"

namespace engine {
namespace {

uint64_t g_enableSequence = 0;

}  // namespace

void Canvas::OnEnable() {
    // Enabling again takes a new number, which puts the canvas behind its equals in the list.
    _enableSequence = ++g_enableSequence;
    EnabledSet<Canvas>::Of(*this).Add(*this);
}

void Canvas::RootCanvasesInDrawOrder(World& world, std::vector<Canvas*>& out) {
    out.clear();
    for (Canvas* canvas : AllEnabled(world)) {
        if (canvas->IsRootCanvas()) out.push_back(canvas);
    }
    std::sort(out.begin(), out.end(), [](const Canvas* a, const Canvas* b) {
        const bool aOverlay = a->EffectiveMode() == RenderMode::ScreenSpaceOverlay;
        const bool bOverlay = b->EffectiveMode() == RenderMode::ScreenSpaceOverlay;
        // Overlays sort last, whatever their sortingOrder. The enable sequence breaks remaining
        // ties, so the result does not depend on std::sort being stable.
        if (aOverlay != bOverlay) return bOverlay;
        if (a->sortingOrder != b->sortingOrder) return a->sortingOrder < b->sortingOrder;
        return a->_enableSequence < b->_enableSequence;
    });
}

RenderMode Canvas::EffectiveMode() const {
    if (renderMode == RenderMode::ScreenSpaceCamera && !worldCamera) return RenderMode::ScreenSpaceOverlay;
    return renderMode;
}

float Canvas::ScaleFactor() const {
    if (renderMode == RenderMode::WorldSpace) return 1.0f;
    if (referenceResolution.x <= 0.0f || referenceResolution.y <= 0.0f) return 1.0f;
    // Blending in log space keeps a screen twice as wide and half as tall at scale 1 for 0.5.
    const Display& display = GetObject().GetWorld().GetServices().Local<Display>();
    const float widthLog = std::log2(static_cast<float>(display.width) / referenceResolution.x);
    const float heightLog = std::log2(static_cast<float>(display.height) / referenceResolution.y);
    const float match = std::clamp(matchWidthOrHeight, 0.0f, 1.0f);
    // For a reference of 800x600 on a 1600x600 display the logs are 1 and 0: match 0 gives scale
    // 2, match 1 gives 1, and 0.5 gives about 1.41.
    return std::exp2(widthLog + (heightLog - widthLog) * match);
}

bool Canvas::IsRootCanvas() const {
    for (const Transform* t = GetTransform().Parent(); t != nullptr; t = t->Parent()) {
        const Canvas* above = t->GetObject().GetComponent<Canvas>();
        // A disabled canvas above does not count, so disabling a parent canvas can turn a nested
        // one into a root.
        if (above != nullptr && above->IsEnabled()) return false;
    }
    return true;
}

Camera* Canvas::EventCamera() const {
    switch (renderMode) {
        case RenderMode::ScreenSpaceOverlay:
            return nullptr;
        case RenderMode::ScreenSpaceCamera:
            return worldCamera.Get();
        case RenderMode::WorldSpace:
            return worldCamera ? worldCamera.Get() : Camera::Main(GetObject().GetWorld());
    }
    return nullptr;
}

// On false, canvasPoint is left unwritten: there is no camera, or the point does not meet the
// canvas plane.
bool Canvas::ScreenToCanvasPoint(Vector2 screen, Vector2& canvasPoint) const {
    if (renderMode != RenderMode::WorldSpace) {
        canvasPoint = screen;
        return true;
    }
    const Camera* camera = EventCamera();
    if (camera == nullptr) return false;
    const Transform& t = GetTransform();
    Vector3 hit{0.0f};
    if (!camera->ScreenPointToPlane(screen, Plane::Through(t.Forward(), t.Position()), hit)) return false;
    // The hit lies on the canvas plane, so local z carries nothing and is dropped.
    const Vector3 local = t.InverseTransformPoint(hit);
    canvasPoint = {local.x, local.y};
    return true;
}

}  // namespace engine
