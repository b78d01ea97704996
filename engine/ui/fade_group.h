#pragma once
// A fade group fades and locks a whole UI subtree: its alpha multiplies into every element
// below it (an element's alpha is the product of the enabled groups on it and above it), and
// a group that is not interactable, or does not block raycasts, makes that so for everything
// below it too. A disabled group has no effect.

#include "engine/core/maths.h"
#include "engine/scene/component.h"
#include "engine/scene/component_store.h"

namespace engine {

class SceneObject;

class FadeGroup final : public Component {
public:
    static void Describe(TypeBuilder<FadeGroup>& type) {
        type.Field("alpha", &FadeGroup::_alpha)
            .Field("interactable", &FadeGroup::interactable)
            .Field("blocksRaycasts", &FadeGroup::blocksRaycasts);
    }

    float Alpha() const { return Clamp01(_alpha); }
    // Clamped to [0, 1].
    void SetAlpha(float alpha) { _alpha = Clamp01(alpha); }

    static float EffectiveAlpha(const SceneObject& object);
    static bool AllowsInteraction(const SceneObject& object);
    static bool BlocksRaycasts(const SceneObject& object);

    bool interactable = true;
    bool blocksRaycasts = true;

private:
    float _alpha = 1.0f;
};

}  // namespace engine
