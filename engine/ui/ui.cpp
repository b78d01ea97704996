/*
 * Finds what lies under a screen point and resolves it to a button. The topmost target across all
 * root canvases is chosen first, and only then are its ancestors searched, so an image drawn over
 * a button hides it unless the image sits below that button in the tree. Projecting a screen point
 * onto a rect's plane is a separate query.
 */
#include "engine/ui/ui.h"

#include <vector>

#include "engine/render/camera.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/label.h"
#include "engine/ui/ui_walk.h"

namespace engine {
namespace {

bool IsRaycastTarget(const SceneObject& object) {
    for (Component* c : object.Components()) {
        if (!c->IsEnabled()) continue;
        if (const auto* image = dynamic_cast<const Image*>(c); image != nullptr && image->raycastTarget)
            return true;
        if (const auto* label = dynamic_cast<const TextLabel*>(c); label != nullptr && label->raycastTarget)
            return true;
        // An enabled button is a target by itself, even when its image has raycastTarget off.
        if (dynamic_cast<const Button*>(c) != nullptr) return true;
    }
    return false;
}

SceneObject* TopmostTargetAt(World& world, Vector2 screen) {
    std::vector<Canvas*> canvases;
    Canvas::RootCanvasesInDrawOrder(world, canvases);
    SceneObject* top = nullptr;
    for (const Canvas* canvas : canvases) {
        Vector2 point{0.0f};
        if (!canvas->ScreenToCanvasPoint(screen, point)) continue;
        WalkCanvas(*canvas, [&](const UiElement& element) {
            if (element.blocksRaycasts && element.frame.CanvasRect().Contains(point) &&
                IsRaycastTarget(*element.object)) {
                // Elements arrive in draw order, so a later hit is drawn over an earlier one and
                // replaces it; stopping at the first would pick the bottom one.
                top = element.object;
            }
        });
    }
    return top;
}

}  // namespace

Button* UI::ButtonAt(World& world, Vector2 screen) {
    const SceneObject* target = TopmostTargetAt(world, screen);
    for (const Transform* t = target != nullptr ? &target->GetTransform() : nullptr; t != nullptr;
         t = t->Parent()) {
        Button* button = t->GetObject().GetComponent<Button>();
        // The nearest active button settles the search: if it is not clickable the result is null,
        // not a button further up.
        if (button != nullptr && button->IsActiveAndEnabled())
            return button->IsClickable() ? button : nullptr;
    }
    return nullptr;
}

bool UI::ClickAt(World& world, Vector2 screen) {
    Button* button = ButtonAt(world, screen);
    return button != nullptr && button->Click();
}

bool UI::ScreenPointToWorldPointInRectangle(const RectTransform& rect, Vector2 screen, const Camera* camera,
                                            Vector3& world) {
    // Without a camera the result is in pixels with z = 0, as Position() gives for an overlay.
    if (camera == nullptr) {
        world = {screen, 0.0f};
        return true;
    }
    const Canvas* root = RootCanvasOf(rect.GetObject());
    const Vector3 normal = root != nullptr && root->renderMode == RenderMode::WorldSpace
                               ? root->GetTransform().Forward()
                               : camera->GetTransform().Forward();
    return camera->ScreenPointToPlane(screen, Plane::Through(normal, rect.Position()), world);
}

}  // namespace engine
