#pragma once
// Tweens of common targets through the runtime's tween service, each tied to its target so
// that it ends silently once the target is destroyed.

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

// A float from `from` to `to` on the runtime's tweens.
template <class OnValue>
Tween TweenFloat(float from, float to, float duration, OnValue&& onUpdate);

// A callback after `seconds` of scaled time.
Tween DelayedCall(float seconds, TweenCallback callback);

}  // namespace engine

#include "engine/runtime/runtime.h"

template <class OnValue>
engine::Tween engine::TweenFloat(float from, float to, float duration, OnValue&& onUpdate) {
    return Runtime::Current().GetTweens().Float(from, to, duration, std::forward<OnValue>(onUpdate));
}
