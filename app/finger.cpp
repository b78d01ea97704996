/*
 * Plays a touch by pushing pointer events into the runtime, and finds the buttons that such a
 * touch would hit. A Finger remembers the last position it pushed and whether it is down.
 * TapPointOf and FindClickableButton only look up a point or a button; the pressing is left to
 * their caller.
 */
#include "app/finger.h"

#include "engine/render/camera.h"
#include "engine/runtime/runtime.h"
#include "engine/scene/world.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/ui.h"

namespace midges_app {
namespace {

using Kind = engine::PlatformEvent::Kind;

// The centre of the button's rect on screen, wherever its canvas draws it.
std::optional<engine::Vector2> ScreenCentreOf(const engine::Button& button) {
    const engine::SceneObject& object = button.GetObject();
    const engine::Vector2 centre = engine::FrameOf(object).CanvasRect().Center();
    const engine::Canvas* canvas = engine::RootCanvasOf(object);
    // Without a world-space canvas the rect's centre already serves as the screen position;
    // otherwise it is a point on the canvas's plane that must pass through the canvas's transform
    // and the camera.
    if (canvas == nullptr || canvas->renderMode != engine::RenderMode::WorldSpace) return centre;
    const engine::Camera* camera = canvas->EventCamera();
    if (camera == nullptr) return std::nullopt;
    const engine::Vector3 world = canvas->GetTransform().TransformPoint({centre, 0.0f});
    const engine::Vector3 screen = camera->WorldToScreenPoint(world);
    if (screen.z <= 0.0f) return std::nullopt;  // behind the camera
    return engine::Vector2(screen.x, screen.y);
}

}  // namespace

void Finger::Push(Kind kind, engine::Vector2 position) {
    engine::PlatformEvent event;
    event.kind = kind;
    event.position = position;
    _runtime->PushEvent(event);
    // Kept for moves too: after a press at (10, 20) and a move to (50, 20), Release lifts at (50,
    // 20).
    _position = position;
}

void Finger::Press(engine::Vector2 position) {
    Push(Kind::PointerDown, position);
    _down = true;
}

void Finger::MoveTo(engine::Vector2 position) {
    Push(Kind::PointerMove, position);
}

void Finger::Release() {
    ReleaseAt(_position);
}

void Finger::ReleaseAt(engine::Vector2 position) {
    Push(Kind::PointerUp, position);
    _down = false;
}

std::optional<engine::Vector2> TapPointOf(const engine::Button& button) {
    if (!button.IsClickable()) return std::nullopt;
    const std::optional<engine::Vector2> centre = ScreenCentreOf(button);
    // The button found at the centre must be this very one, so a clickable button covered there by
    // another has no tap point.
    if (!centre || engine::UI::ButtonAt(button.GetObject().GetWorld(), *centre) != &button) return std::nullopt;
    return centre;
}

engine::Button* FindClickableButton(std::string_view name) {
    for (engine::Button* button : engine::Runtime::Current().GetWorld().FindObjectsOfType<engine::Button>()) {
        if (!button->IsClickable()) continue;
        // Without a name, the first button with a tap point is taken. With a name, being clickable
        // is enough, so the button returned may be covered or behind the camera and TapPointOf can
        // still give nothing for it.
        if (name.empty() ? TapPointOf(*button).has_value() : button->GetObject().Name() == name)
            return button;
    }
    return nullptr;
}

}  // namespace midges_app
