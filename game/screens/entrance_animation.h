#pragma once
// The steps the win and lose screens share: fading a fade group, and the banner's entrance
// (the background unfolds vertically, then the title pops to 1.2 and pulses back to 1).

#include "engine/tween/tween.h"

namespace engine {
class FadeGroup;
class Transform;
}  // namespace engine

namespace midges {

inline constexpr float kPromptFadeSeconds = 0.5f;
inline constexpr float kBannerDelaySeconds = 0.3f;
inline constexpr float kBannerStepSeconds = 0.5f;
inline constexpr float kTitlePopScale = 1.2f;

// Fades the group's alpha from where it stands to `alpha`, linearly, on scaled time.
engine::Tween FadeTo(engine::FadeGroup& group, float alpha, float duration);

// Resets the banner (background folded, title at scale 0) and starts its entrance.
void PlayBannerEntrance(engine::Transform& background, engine::Transform& title);

}  // namespace midges
