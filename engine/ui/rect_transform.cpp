/*
 * Turns anchors, pivots and sizes into canvas-space rects by recursing up the transform tree.
 * FrameOf stops at the root canvas, whose CanvasFrame starts the chain, or at the top of the tree
 * with a screen-sized frame; on the way back down, ChildFrame derives each element's frame from
 * its parent's. Frames are not stored, so every query walks the ancestors again. Position and
 * SetPosition convert between canvas space and world terms by the root canvas's mode.
 */
#include "engine/ui/rect_transform.h"

#include <algorithm>

#include "engine/render/camera.h"
#include "engine/render/display.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/world.h"
#include "engine/ui/canvas.h"

namespace engine {
namespace {

bool Counts(const Canvas* canvas) {
    return canvas != nullptr && canvas->IsEnabled();
}

UiFrame ScreenFrame(World& world) {
    const Display& display = world.GetServices().Local<Display>();
    const Vector2 screen(static_cast<float>(display.width), static_cast<float>(display.height));
    return {screen * 0.5f, Vector2(1.0f), screen, Vector2(0.5f)};
}

UiFrame ParentFrameOf(const SceneObject& object) {
    const Transform* parent = object.GetTransform().Parent();
    return parent != nullptr ? FrameOf(parent->GetObject()) : ScreenFrame(object.GetWorld());
}

}  // namespace

Rect UiFrame::CanvasRect() const {
    const Vector2 a = ToCanvas(LocalMin());
    const Vector2 b = ToCanvas(LocalMin() + size);
    // A negative scale swaps the corners, so they are sorted first.
    return Rect::FromMinMax(glm::min(a, b), glm::max(a, b));
}

UiFrame CanvasFrame(const Canvas& canvas) {
    if (canvas.renderMode != RenderMode::WorldSpace) {
        UiFrame frame = ScreenFrame(canvas.GetObject().GetWorld());
        const float scale = canvas.ScaleFactor();
        frame.scale = Vector2(scale);
        // The origin stays in pixels while the size becomes canvas units: at scale 2 a screen 2160
        // pixels wide is 1080 units, centred on pixel 1080.
        frame.size /= scale;
        return frame;
    }
    const RectTransform* own = canvas.GetComponent<RectTransform>();
    // Origin 0 and scale 1 are kept, so a world canvas's pivot is the zero point of its space.
    UiFrame frame;
    frame.size = own != nullptr ? own->sizeDelta : canvas.referenceResolution;
    frame.pivot = own != nullptr ? own->pivot : Vector2(0.5f);
    return frame;
}

UiFrame FrameOf(const SceneObject& object) {
    const Canvas* canvas = object.GetComponent<Canvas>();
    if (Counts(canvas) && canvas->IsRootCanvas()) return CanvasFrame(*canvas);
    const UiFrame parent = ParentFrameOf(object);
    const RectTransform* own = object.GetComponent<RectTransform>();
    return own != nullptr ? own->ChildFrame(parent) : parent;
}

Canvas* RootCanvasOf(const SceneObject& object) {
    Canvas* root = nullptr;
    for (const Transform* t = &object.GetTransform(); t != nullptr; t = t->Parent()) {
        Canvas* canvas = t->GetObject().GetComponent<Canvas>();
        // Each enabled canvas higher up replaces the last, so the outermost wins; GetCanvas stops
        // at the nearest.
        if (Counts(canvas)) root = canvas;
    }
    return root;
}

UiFrame RectTransform::ChildFrame(const UiFrame& parent) const {
    // The pivot also picks the point between the anchors that anchoredPosition is measured from.
    // With a parent 1000 units wide, both pivots at 0.5 and anchors 0 to 1, that point is 0 in the
    // parent's units, and a sizeDelta of -20 gives a width of 980.
    const Vector2 anchorReference =
        parent.LocalMin() + (anchorMin + (anchorMax - anchorMin) * pivot) * parent.size;
    const Vector3 localScale = GetTransform().LocalScale();
    UiFrame frame;
    frame.origin = parent.ToCanvas(anchorReference + anchoredPosition);
    frame.scale = parent.scale * Vector2(localScale.x, localScale.y);
    frame.size = (anchorMax - anchorMin) * parent.size + sizeDelta;
    frame.pivot = pivot;
    return frame;
}

UiFrame RectTransform::Frame() const {
    return FrameOf(GetObject());
}

Rect RectTransform::CanvasRect() const {
    return Frame().CanvasRect();
}

RectTransform* RectTransform::ParentRect() const {
    for (const Transform* t = GetTransform().Parent(); t != nullptr; t = t->Parent()) {
        if (RectTransform* rect = t->GetObject().GetComponent<RectTransform>()) return rect;
    }
    return nullptr;
}

Canvas* RectTransform::GetCanvas() const {
    for (const Transform* t = &GetTransform(); t != nullptr; t = t->Parent()) {
        Canvas* canvas = t->GetObject().GetComponent<Canvas>();
        if (Counts(canvas)) return canvas;
    }
    return nullptr;
}

Vector3 RectTransform::Position() const {
    const Vector2 pivotPoint = Frame().origin;
    const Canvas* root = RootCanvasOf(GetObject());
    // A camera canvas without a camera leaves here as an overlay, so worldCamera can be
    // dereferenced below.
    if (root == nullptr || root->EffectiveMode() == RenderMode::ScreenSpaceOverlay) return {pivotPoint, 0.0f};
    if (root->renderMode == RenderMode::ScreenSpaceCamera) {
        return root->worldCamera->ScreenToWorldPoint({pivotPoint, root->planeDistance});
    }
    return root->GetTransform().TransformPoint({pivotPoint, 0.0f});
}

void RectTransform::SetPosition(Vector3 position) {
    const Canvas* root = RootCanvasOf(GetObject());
    Vector2 wanted(position.x, position.y);
    if (root != nullptr && root->EffectiveMode() == RenderMode::ScreenSpaceCamera) {
        wanted = Vector2(root->worldCamera->WorldToScreenPoint(position));
    } else if (root != nullptr && root->renderMode == RenderMode::WorldSpace) {
        wanted = Vector2(root->GetTransform().InverseTransformPoint(position));
    }
    const Vector2 parentScale = ParentFrameOf(GetObject()).scale;
    const Vector2 offset = wanted - Frame().origin;
    // ChildFrame multiplies anchoredPosition by the parent's scale, so the canvas-space offset is
    // divided by it: 30 pixels at scale 2 add 15. On an axis with zero scale no value would move
    // the pivot, so it is left unchanged.
    anchoredPosition += Vector2(parentScale.x != 0.0f ? offset.x / parentScale.x : 0.0f,
                                parentScale.y != 0.0f ? offset.y / parentScale.y : 0.0f);
}

}  // namespace engine
