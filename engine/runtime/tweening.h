#pragma once
// Tweens tied to no target, on the running runtime's tween service. Tweens of a target
// (engine/tween/shortcuts.h, ui_tweens.h, render_tweens.h) take the service from its world.

#include <utility>

#include "engine/tween/tweens.h"

namespace engine {

// The running runtime's tween service.
Tweens& RunningTweens();

// A float from `from` to `to`.
template <class OnValue>
Tween TweenFloat(float from, float to, float duration, OnValue&& onUpdate) {
    return RunningTweens().Float(from, to, duration, std::forward<OnValue>(onUpdate));
}

// A callback after `seconds` of scaled time.
inline Tween DelayedCall(float seconds, TweenCallback callback) {
    return RunningTweens().DelayedCall(seconds, std::move(callback));
}

}  // namespace engine
