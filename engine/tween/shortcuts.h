#pragma once
// Tweens of transforms on the tween service of their world, each tied to its target so that
// it ends silently once the target is destroyed. Tweens of no target: engine/runtime/tweening.h.

#include "engine/core/maths.h"
#include "engine/tween/tween.h"

namespace engine {

class Transform;

// World position.
Tween TweenPosition(Transform& transform, Vector3 to, float duration);
// World z only.
Tween TweenPositionZ(Transform& transform, float to, float duration);
// One axis (0 = x, 1 = y, 2 = z) of the local position.
Tween TweenLocalAxis(Transform& transform, int axis, float to, float duration);
Tween TweenLocalPosition(Transform& transform, Vector3 to, float duration);
Tween TweenLocalScale(Transform& transform, Vector3 to, float duration);

}  // namespace engine
