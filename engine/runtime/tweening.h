#pragma once
// Tweens tied to no target, on the running runtime's tween service. Tweens of a target
// (engine/tween/shortcuts.h, ui_tweens.h, render_tweens.h) take the service from its world.

#include <utility>

#include "engine/runtime/runtime.h"

namespace engine {

// A float from `from` to `to`.
template <class OnValue>
Tween TweenFloat(float from, float to, float duration, OnValue&& onUpdate) {
    return Runtime::Current().GetTweens().Float(from, to, duration, std::forward<OnValue>(onUpdate));
}

// A callback after `seconds` of scaled time.
inline Tween DelayedCall(float seconds, TweenCallback callback) {
    return Runtime::Current().GetTweens().DelayedCall(seconds, std::move(callback));
}

}  // namespace engine
