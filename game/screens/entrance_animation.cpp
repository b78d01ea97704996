/*
 * Builds the banner's entrance as a chain of tweens in which each step starts the next on
 * completion: background, title pop, endless pulse.
 */
#include "game/screens/entrance_animation.h"

#include "engine/scene/transform.h"
#include "engine/tween/shortcuts.h"
#include "engine/ui/fade_group.h"
#include "engine/ui/ui_tweens.h"

namespace midges {
namespace {

// Starts at the popped scale, so it swings between 1.2 and 1, half a second each way; -1 loops
// without end.
engine::Tween PulseTitle(engine::Transform& title) {
    return engine::TweenLocalScale(title, engine::vectors::One, kBannerStepSeconds)
        .SetEase(engine::Ease::InOutSine)
        .SetLoops(-1, engine::LoopType::Yoyo);
}

void PopTitle(engine::Transform& title) {
    engine::Ref<engine::Transform> titleRef = &title;
    engine::TweenLocalScale(title, engine::Vector3(kTitlePopScale), kBannerStepSeconds)
        .SetEase(engine::Ease::InOutSine)
        .OnComplete([titleRef] {
            if (engine::Transform* t = titleRef.Get()) PulseTitle(*t);
        });
}

}  // namespace

engine::Tween FadeTo(engine::FadeGroup& group, float alpha, float duration) {
    return engine::TweenAlpha(group, alpha, duration).SetEase(engine::Ease::Linear);
}

void PlayBannerEntrance(engine::Transform& background, engine::Transform& title) {
    background.SetLocalScale({1.0f, 0.0f, 1.0f});
    title.SetLocalScale(engine::vectors::Zero);
    // The callback holds a reference, not a pointer, and checks it, because the title may be gone
    // when the unfolding ends.
    engine::Ref<engine::Transform> titleRef = &title;
    // The background is open after 0.3 + 0.5 = 0.8 s and the title reaches 1.2 at 1.3 s.
    engine::TweenLocalScale(background, engine::vectors::One, kBannerStepSeconds)
        .SetEase(engine::Ease::InOutSine)
        .SetDelay(kBannerDelaySeconds)
        .OnComplete([titleRef] {
            if (engine::Transform* t = titleRef.Get()) PopTitle(*t);
        });
}

}  // namespace midges
