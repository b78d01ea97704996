/*
 * Builds planes from a normal and a point, and measures how far along a ray a plane lies.
 */
#include "engine/render/projection.h"

#include <cmath>

namespace engine {

Plane Plane::Through(Vector3 inNormal, Vector3 point) {
    const Vector3 n = glm::normalize(inNormal);
    return Plane{n, -glm::dot(n, point)};
}

bool Plane::Raycast(const Ray& ray, float& enter) const {
    const float along = glm::dot(ray.direction, normal);
    if (std::abs(along) < 1e-7f) {
        enter = 0.0f;
        return false;
    }
    // From 5 above the plane with along = -0.5, enter is 10.
    enter = -SignedDistance(ray.origin) / along;
    return enter >= 0.0f;
}

}  // namespace engine
