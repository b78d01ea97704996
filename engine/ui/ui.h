#pragma once
// UI queries for the window, the autopilot and game code: which button a screen point would
// click, clicking there, and where a screen point lies on a UI element's plane.
//
// Hit testing follows draw order: the topmost raycast target under the point (an image or text
// label with raycastTarget, or a button's own rect, under no fade group that lets raycasts
// through) takes the point; the click goes to the nearest button on that target's object or
// above it, if that button is clickable. So a panel drawn over a button shields it.

#include "engine/core/maths.h"

namespace engine {

class Button;
class Camera;
class RectTransform;
class World;

class UI {
public:
    // The button of the world's canvases a click at this screen point would reach, or nullptr.
    static Button* ButtonAt(World& world, Vector2 screen);
    // Clicks the button at this screen point; false when there is none.
    static bool ClickAt(World& world, Vector2 screen);
    // The world point on the rect's plane under the screen point as seen by `camera`; with no
    // camera (overlay canvases) the screen point itself with z = 0. False when the ray misses.
    static bool ScreenPointToWorldPointInRectangle(const RectTransform& rect, Vector2 screen,
                                                   const Camera* camera, Vector3& world);
};

}  // namespace engine
