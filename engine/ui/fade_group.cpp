/*
 * Answers fade and interaction queries for an object by walking from it to the top of its
 * transform tree and combining the enabled groups met on the way, with nothing cached between
 * calls.
 */
#include "engine/ui/fade_group.h"

#include "engine/scene/scene_object.h"

namespace engine {
namespace {

template <class F>
void ForEachGroupAbove(const SceneObject& object, F&& visit) {
    for (const Transform* t = &object.GetTransform(); t != nullptr; t = t->Parent()) {
        for (Component* c : t->GetObject().Components()) {
            if (auto* group = dynamic_cast<FadeGroup*>(c); group != nullptr && group->IsEnabled())
                visit(*group);
        }
    }
}

}  // namespace

float FadeGroup::EffectiveAlpha(const SceneObject& object) {
    float alpha = 1.0f;
    // The product starts at 1, so an object under no group is fully opaque; groups of 0.5 and 0.4
    // give 0.2.
    ForEachGroupAbove(object, [&](const FadeGroup& group) { alpha *= group.Alpha(); });
    return alpha;
}

bool FadeGroup::AllowsInteraction(const SceneObject& object) {
    bool allows = true;
    ForEachGroupAbove(object, [&](const FadeGroup& group) { allows = allows && group.interactable; });
    return allows;
}

bool FadeGroup::BlocksRaycasts(const SceneObject& object) {
    bool blocks = true;
    ForEachGroupAbove(object, [&](const FadeGroup& group) { blocks = blocks && group.blocksRaycasts; });
    return blocks;
}

}  // namespace engine
