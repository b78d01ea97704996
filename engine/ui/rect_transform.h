#pragma once
// The placement of a UI element inside its parent's rect: anchors (fractions of the parent's
// rect), the pivot's offset from the anchors (anchoredPosition), the size beyond the anchors'
// span (sizeDelta) and the pivot (fractions of its own rect). Scale is the object's transform's
// local scale, applied about the pivot to the element and everything below it; rotation plays
// no part in UI layout. The parent is the nearest object above with a rect transform or a
// root canvas; an element under neither lies in a screen-sized overlay.

#include "engine/core/maths.h"
#include "engine/render/rect.h"
#include "engine/scene/component.h"
#include "engine/scene/component_store.h"

namespace engine {

class Canvas;
class SceneObject;

// Maps an element's own units, measured from its pivot, into its canvas's space (pixels on
// screen canvases, the canvas's local units on world canvases).
struct UiFrame {
    Vector2 origin{0.0f};  // the pivot, in canvas space
    Vector2 scale{1.0f};   // canvas units per own unit
    Vector2 size{0.0f};    // own units
    Vector2 pivot{0.5f};

    Vector2 ToCanvas(Vector2 local) const { return origin + scale * local; }
    Vector2 LocalMin() const { return -pivot * size; }
    Rect CanvasRect() const;
};

class RectTransform final : public Component {
public:
    static void Describe(TypeBuilder<RectTransform>& type) {
        type.Field("anchorMin", &RectTransform::anchorMin)
            .Field("anchorMax", &RectTransform::anchorMax)
            .Field("anchoredPosition", &RectTransform::anchoredPosition)
            .Field("sizeDelta", &RectTransform::sizeDelta)
            .Field("pivot", &RectTransform::pivot);
    }

    // This element's frame inside a parent frame.
    UiFrame ChildFrame(const UiFrame& parent) const;
    UiFrame Frame() const;
    // The element's rect in its canvas's space, scale included.
    Rect CanvasRect() const;
    // Width and height in the element's own units.
    Vector2 Size() const { return Frame().size; }

    RectTransform* ParentRect() const;
    // The nearest enabled canvas on this object or above it.
    Canvas* GetCanvas() const;

    // The pivot in world terms: pixels (z = 0) on an overlay, the point on the camera's
    // canvas plane, or the world point of a world canvas.
    Vector3 Position() const;
    // Moves the pivot there by changing anchoredPosition.
    void SetPosition(Vector3 position);

    Vector2 anchorMin{0.5f, 0.5f};
    Vector2 anchorMax{0.5f, 0.5f};
    Vector2 anchoredPosition{0.0f, 0.0f};
    Vector2 sizeDelta{100.0f, 100.0f};
    Vector2 pivot{0.5f, 0.5f};
};

// The frame of an object in its canvas: its rect transform's, or its parent's when it has
// none; a root canvas's object holds the canvas's whole frame.
UiFrame FrameOf(const SceneObject& object);
// The frame of a root canvas (for a world canvas, from its own rect transform if it has one).
UiFrame CanvasFrame(const Canvas& canvas);
// The canvas whose space an object's frame is in (the root canvas above it), or nullptr.
Canvas* RootCanvasOf(const SceneObject& object);

}  // namespace engine
