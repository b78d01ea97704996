#pragma once
// Tweens of UI values on the tween service of their world, each tied to its target so that
// it ends silently once the target is destroyed.

#include "engine/tween/tween.h"

namespace engine {

class FadeGroup;
class Image;

Tween TweenAlpha(FadeGroup& group, float to, float duration);
Tween TweenFillAmount(Image& image, float to, float duration);

}  // namespace engine
