#pragma once
// Placing UI over the 3D world: where a UI element should sit to cover a point of the world as
// the main camera sees it.

#include "engine/core/maths.h"
#include "engine/ui/rect_transform.h"

namespace tarnel {

class CanvasExtensions {
public:
    // On a camera canvas: the point of the rect's parent plane under the world point's screen
    // position, as the canvas's camera sees it (the zero vector when the rect has no parent or
    // the plane is missed). On an overlay or world canvas: the main camera's screen point of the
    // world point, x and y in pixels and z the depth. Raises std::logic_error without a main camera.
    static engine::Vector3 GetRectPositionFromWorldPosition(engine::Vector3 worldPosition,
                                                            const engine::RectTransform& rect);
};

}  // namespace tarnel
