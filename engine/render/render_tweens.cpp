/*
 * Starts tweens that read and write a renderer's material through a pair of callables. Both
 * functions find the tween service through the renderer's world, and the callables reach the
 * material through a Ref each time they run.
 */
#include "engine/render/render_tweens.h"

#include <algorithm>
#include <string>

#include "engine/render/renderers.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/world.h"
#include "engine/tween/tweens.h"

namespace engine {
namespace {

// The two conversions must keep the same component order, as a colour passes through both on its
// way to the material.
Vector4 ToVector(Color c) { return {c.r, c.g, c.b, c.a}; }
Color ToColor(Vector4 v) { return {v.x, v.y, v.z, v.w}; }

}  // namespace

Tween TweenMaterialColor(Renderer& renderer, Color to, float duration) {
    Ref<Renderer> r = &renderer;
    return renderer.GetObject().GetWorld().GetServices().Get<Tweens>()
        .To([r] { return ToVector(r->GetMaterial().GetColor()); },
            [r](Vector4 v) { r->GetMaterial().SetColor(ToColor(v)); }, ToVector(to), duration)
        .SetTarget(Ref<Object>(r));
}

Tween TweenMaterialFloat(Renderer& renderer, std::string_view name, float to, float duration) {
    Ref<Renderer> r = &renderer;
    // The callables are small and cannot hold the name: they hold its place in the material's
    // list, which only ever grows.
    Material& material = renderer.GetMaterial();
    // Writing the current value back is meant to give the name an entry, so that the search below
    // finds it.
    material.SetFloat(name, material.GetFloat(name));
    const auto& floats = material.Floats();
    const std::size_t at = static_cast<std::size_t>(
        std::find_if(floats.begin(), floats.end(), [&](const auto& entry) { return entry.first == name; }) - floats.begin());
    // The list is fetched anew on each call: a place in it outlasts growth, a reference to an
    // entry might not.
    return renderer.GetObject().GetWorld().GetServices().Get<Tweens>()
        .To([r, at] { return r->GetMaterial().Floats()[at].second; },
            [r, at](float v) {
                Material& m = r->GetMaterial();
                m.SetFloat(m.Floats()[at].first, v);
            },
            to, duration)
        .SetTarget(Ref<Object>(r));
}

}  // namespace engine
