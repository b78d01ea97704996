/*
 * Builds tweens whose getter and setter hold a Ref to the component and dereference it without a
 * test. They rely on SetTarget for that: it ends the tween with its component, so both must name
 * the same object.
 */
#include "engine/ui/ui_tweens.h"

#include "engine/scene/scene_object.h"
#include "engine/scene/world.h"
#include "engine/tween/tweens.h"
#include "engine/ui/fade_group.h"
#include "engine/ui/image.h"

namespace engine {

Tween TweenAlpha(FadeGroup& group, float to, float duration) {
    Ref<FadeGroup> g = &group;
    return group.GetObject().GetWorld().GetServices().Get<Tweens>()
        .To([g] { return g->Alpha(); }, [g](float alpha) { g->SetAlpha(alpha); }, to, duration)
        .SetTarget(Ref<Object>(g));
}

Tween TweenFillAmount(Image& image, float to, float duration) {
    Ref<Image> i = &image;
    return image.GetObject().GetWorld().GetServices().Get<Tweens>()
        .To([i] { return i->FillAmount(); }, [i](float amount) { i->SetFillAmount(amount); }, to, duration)
        .SetTarget(Ref<Object>(i));
}

}  // namespace engine
