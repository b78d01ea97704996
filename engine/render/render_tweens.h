#pragma once
// Tweens of render values on the tween service of their world, tied to their renderer so that
// they end silently once it is destroyed.

#include "engine/core/maths.h"
#include "engine/tween/tween.h"

namespace engine {

class Renderer;

// The colour of the renderer's own material.
Tween TweenMaterialColor(Renderer& renderer, Color to, float duration);
// A named float of the renderer's own material ("_BuzzAmount").
Tween TweenMaterialFloat(Renderer& renderer, std::string_view name, float to, float duration);

}  // namespace engine
