#pragma once
// A camera: the view the window draws, and the projections between world, viewport and
// screen that game code and UI placement use. The camera looks along its transform's forward
// (+z) with its up (+y) up; its scale plays no part. Viewport points run 0..1 across the
// camera's view with z the depth in world units along the forward axis; screen points are
// pixels from the bottom left of the screen.

#include <cstdint>
#include <span>

#include "engine/core/maths.h"
#include "engine/render/projection.h"
#include "engine/render/rect.h"
#include "engine/scene/component.h"
#include "engine/scene/component_store.h"
#include "engine/scene/enabled_set.h"

namespace engine {

class Camera final : public Component {
public:
    // The world's first enabled camera (in the order they were enabled) whose object is tagged
    // "MainCamera", or nullptr.
    static Camera* Main(World& world);
    // Every enabled camera, in no particular order.
    static std::span<Camera* const> AllEnabled(World& world) { return EnabledSet<Camera>::Of(world).Items(); }

    static void Describe(TypeBuilder<Camera>& type) {
        type.Field("fieldOfView", &Camera::fieldOfView)
            .Field("nearClipPlane", &Camera::nearClipPlane)
            .Field("farClipPlane", &Camera::farClipPlane)
            .Field("viewport", &Camera::viewport)
            .Field("backgroundColor", &Camera::backgroundColor)
            .Field("skyColor", &Camera::skyColor)
            .Field("depth", &Camera::depth);
    }

    void OnEnable();
    void OnDisable() { EnabledSet<Camera>::Of(*this).Remove(*this); }

    // The viewport in pixels of its world's display.
    Rect PixelRect() const;
    float Aspect() const;
    // For the window: right-handed view space looking down -z, clip space -1..1.
    Matrix4 ViewMatrix() const;
    Matrix4 ProjectionMatrix() const;

    // Behind the camera (z < 0) x and y come out mirrored, as with any perspective projection.
    Vector3 WorldToViewportPoint(Vector3 world) const;
    Vector3 ViewportToWorldPoint(Vector3 viewport) const;
    Vector3 WorldToScreenPoint(Vector3 world) const;
    Vector3 ScreenToWorldPoint(Vector3 screen) const;
    Vector3 ViewportToScreenPoint(Vector3 viewport) const;
    Vector3 ScreenToViewportPoint(Vector3 screen) const;

    // From the near plane through the pixel.
    Ray ScreenPointToRay(Vector2 screen) const;
    Ray ViewportPointToRay(Vector2 viewport) const;
    // Where the ray through the pixel meets the plane; false when it misses (parallel, or
    // the plane is behind the camera).
    bool ScreenPointToPlane(Vector2 screen, const Plane& plane, Vector3& hit) const;

    float fieldOfView = 60.0f;  // vertical, degrees
    float nearClipPlane = 0.3f;
    float farClipPlane = 1000.0f;
    Rect viewport{0, 0, 1, 1};  // fraction of the screen
    Color backgroundColor{0.19f, 0.3f, 0.47f, 1.0f};
    // Transparent: the view clears to backgroundColor. Opaque: the sky fades from
    // backgroundColor at the horizon to this at the top of the view, and the distance hazes
    // into the horizon colour up to the far plane.
    Color skyColor{0, 0, 0, 0};
    int32_t depth = 0;  // cameras draw in increasing depth

private:
    friend class EnabledSet<Camera>;

    Vector2 TanHalfAngles() const;

    int _enabledSlot = -1;
    uint64_t _enableSequence = 0;
};

}  // namespace engine
