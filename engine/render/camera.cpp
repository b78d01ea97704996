/*
 * Turns a camera's transform, vertical field of view and viewport into the window's matrices and
 * into conversions between world, viewport and screen points. The conversions don't use the
 * matrices: they work from TanHalfAngles and the transform's rotation and position, so both routes
 * must keep the same conventions. Screen methods wrap the viewport ones, with PixelRect applied
 * before or after. Main depends on the sequence number that OnEnable hands out.
 */
#include "engine/render/camera.h"

#include <cmath>
#include <glm/gtc/matrix_transform.hpp>

#include "engine/render/display.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/world.h"

namespace engine {
namespace {

uint64_t g_enableSequence = 0;

}  // namespace

Camera* Camera::Main(World& world) {
    Camera* first = nullptr;
    // The set's order can't decide, since removal moves the last member into the gap; the lowest
    // sequence number does.
    for (Camera* camera : AllEnabled(world)) {
        if (camera->CompareTag("MainCamera") &&
            (first == nullptr || camera->_enableSequence < first->_enableSequence)) {
            first = camera;
        }
    }
    return first;
}

void Camera::OnEnable() {
    // Re-enabling takes a new number, so a camera switched off and on goes behind those that
    // stayed enabled.
    _enableSequence = ++g_enableSequence;
    EnabledSet<Camera>::Of(*this).Add(*this);
}

Rect Camera::PixelRect() const {
    const Display& display = GetObject().GetWorld().GetServices().Local<Display>();
    const auto w = static_cast<float>(display.width);
    const auto h = static_cast<float>(display.height);
    return {viewport.x * w, viewport.y * h, viewport.width * w, viewport.height * h};
}

float Camera::Aspect() const {
    const Rect pixels = PixelRect();
    // A viewport without height gives 1 instead of a division by zero.
    return pixels.height > 0.0f ? pixels.width / pixels.height : 1.0f;
}

Vector2 Camera::TanHalfAngles() const {
    // Half the view's extent at depth 1: 60 degrees gives 0.577 in y and, with the full viewport
    // on a 1080 x 1920 display, 0.325 in x.
    const float tanHalf = std::tan(glm::radians(fieldOfView) * 0.5f);
    return {tanHalf * Aspect(), tanHalf};
}

Matrix4 Camera::ViewMatrix() const {
    const Transform& t = GetTransform();
    const glm::mat3 axes = glm::mat3_cast(t.Rotation());
    // Rows: right, up and backward (our forward is +z, the window's view looks down -z).
    Matrix4 view(1.0f);
    for (int i = 0; i < 3; ++i) {
        view[i][0] = axes[0][i];
        view[i][1] = axes[1][i];
        view[i][2] = -axes[2][i];
    }
    const Vector3 p = t.Position();
    // Brings the camera to the origin. For an unrotated camera at (0, 0, -10), the world origin
    // lands at view z -10, in front of it.
    view[3] = Vector4(-glm::dot(axes[0], p), -glm::dot(axes[1], p), glm::dot(axes[2], p), 1.0f);
    return view;
}

Matrix4 Camera::ProjectionMatrix() const {
    return glm::perspective(glm::radians(fieldOfView), Aspect(), nearClipPlane, farClipPlane);
}

Vector3 Camera::WorldToViewportPoint(Vector3 world) const {
    const Transform& t = GetTransform();
    const Vector3 d = world - t.Position();
    const Quaternion r = t.Rotation();
    const float x = glm::dot(d, r * vectors::Right);
    const float y = glm::dot(d, r * vectors::Up);
    const float z = glm::dot(d, r * vectors::Forward);
    const Vector2 tanHalf = TanHalfAngles();
    // Keeps the division finite in the camera's own plane; the returned z is still the true depth.
    const float safeZ = std::abs(z) > 1e-7f ? z : 1e-7f;
    return {x / (safeZ * tanHalf.x) * 0.5f + 0.5f, y / (safeZ * tanHalf.y) * 0.5f + 0.5f, z};
}

Vector3 Camera::ViewportToWorldPoint(Vector3 viewport) const {
    const Transform& t = GetTransform();
    const Quaternion r = t.Rotation();
    const Vector2 tanHalf = TanHalfAngles();
    // At z 0 every viewport point falls on the camera's position, so callers must supply a depth.
    const float z = viewport.z;
    const float x = (viewport.x * 2.0f - 1.0f) * tanHalf.x * z;
    const float y = (viewport.y * 2.0f - 1.0f) * tanHalf.y * z;
    return t.Position() + r * Vector3(x, y, z);
}

Vector3 Camera::ViewportToScreenPoint(Vector3 point) const {
    const Rect pixels = PixelRect();
    return {pixels.x + point.x * pixels.width, pixels.y + point.y * pixels.height, point.z};
}

Vector3 Camera::ScreenToViewportPoint(Vector3 point) const {
    const Rect pixels = PixelRect();
    const float w = pixels.width > 0.0f ? pixels.width : 1.0f;
    const float h = pixels.height > 0.0f ? pixels.height : 1.0f;
    return {(point.x - pixels.x) / w, (point.y - pixels.y) / h, point.z};
}

Vector3 Camera::WorldToScreenPoint(Vector3 world) const {
    return ViewportToScreenPoint(WorldToViewportPoint(world));
}

Vector3 Camera::ScreenToWorldPoint(Vector3 screen) const {
    return ViewportToWorldPoint(ScreenToViewportPoint(screen));
}

Ray Camera::ViewportPointToRay(Vector2 point) const {
    const Vector2 tanHalf = TanHalfAngles();
    const Vector3 local((point.x * 2.0f - 1.0f) * tanHalf.x, (point.y * 2.0f - 1.0f) * tanHalf.y, 1.0f);
    const Vector3 direction = glm::normalize(GetTransform().Rotation() * local);
    // The ray starts on the near plane, so distances along it count from there and not from the
    // camera.
    return {ViewportToWorldPoint({point.x, point.y, nearClipPlane}), direction};
}

Ray Camera::ScreenPointToRay(Vector2 screen) const {
    const Vector3 point = ScreenToViewportPoint({screen.x, screen.y, 0.0f});
    return ViewportPointToRay({point.x, point.y});
}

bool Camera::ScreenPointToPlane(Vector2 screen, const Plane& plane, Vector3& hit) const {
    const Ray ray = ScreenPointToRay(screen);
    float enter = 0.0f;
    if (!plane.Raycast(ray, enter)) return false;
    // Written only on a hit; a miss leaves the caller's value as it was.
    hit = ray.GetPoint(enter);
    return true;
}

}  // namespace engine
