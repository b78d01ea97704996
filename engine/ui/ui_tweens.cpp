#include "engine/ui/ui_tweens.h"

#include "engine/runtime/runtime.h"
#include "engine/ui/fade_group.h"
#include "engine/ui/image.h"

namespace engine {

Tween TweenAlpha(FadeGroup& group, float to, float duration) {
    Ref<FadeGroup> g = &group;
    return Runtime::Current()
        .GetTweens()
        .To([g] { return g->Alpha(); }, [g](float alpha) { g->SetAlpha(alpha); }, to, duration)
        .SetTarget(Ref<Object>(g));
}

Tween TweenFillAmount(Image& image, float to, float duration) {
    Ref<Image> i = &image;
    return Runtime::Current()
        .GetTweens()
        .To([i] { return i->FillAmount(); }, [i](float amount) { i->SetFillAmount(amount); }, to, duration)
        .SetTarget(Ref<Object>(i));
}

}  // namespace engine
