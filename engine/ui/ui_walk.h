#pragma once
// One walk over a canvas's tree in draw order (pre-order, children in index order), carrying
// each object's frame and the effect of the fade groups above it. Drawing and hit testing
// both use it, so what is clicked is what is seen.

#include "engine/scene/scene_object.h"
#include "engine/ui/canvas.h"
#include "engine/ui/fade_group.h"
#include "engine/ui/rect_transform.h"

namespace engine {

struct UiElement {
    SceneObject* object = nullptr;
    UiFrame frame;
    float alpha = 1.0f;
    bool interactable = true;
    bool blocksRaycasts = true;
};

namespace ui_detail {

inline void ApplyFadeGroups(const SceneObject& object, UiElement& element) {
    for (Component* c : object.Components()) {
        if (auto* group = dynamic_cast<FadeGroup*>(c); group != nullptr && group->IsEnabled()) {
            element.alpha *= group->Alpha();
            element.interactable = element.interactable && group->interactable;
            element.blocksRaycasts = element.blocksRaycasts && group->blocksRaycasts;
        }
    }
}

template <class Visit>
void WalkObject(SceneObject& object, UiElement element, Visit& visit) {
    if (!object.ActiveInHierarchy()) return;
    element.object = &object;
    ApplyFadeGroups(object, element);
    if (const auto* rect = object.GetComponent<RectTransform>())
        element.frame = rect->ChildFrame(element.frame);
    visit(static_cast<const UiElement&>(element));
    for (Transform* child : object.GetTransform().Children()) WalkObject(child->GetObject(), element, visit);
}

}  // namespace ui_detail

// Visits the root canvas's object and every active object below it. Fade groups above the
// canvas count too.
template <class Visit>
void WalkCanvas(const Canvas& canvas, Visit&& visit) {
    SceneObject& root = canvas.GetObject();
    UiElement element;
    element.frame = CanvasFrame(canvas);
    if (const Transform* parent = root.GetTransform().Parent()) {
        const SceneObject& above = parent->GetObject();
        element.alpha = FadeGroup::EffectiveAlpha(above);
        element.interactable = FadeGroup::AllowsInteraction(above);
        element.blocksRaycasts = FadeGroup::BlocksRaycasts(above);
    }
    // The canvas's own rect transform does not lay it out: the canvas frame is the root.
    element.object = &root;
    ui_detail::ApplyFadeGroups(root, element);
    visit(static_cast<const UiElement&>(element));
    for (Transform* child : root.GetTransform().Children())
        ui_detail::WalkObject(child->GetObject(), element, visit);
}

}  // namespace engine
