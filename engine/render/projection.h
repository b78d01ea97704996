#pragma once
// Rays and planes for turning screen points into world points: a camera casts a ray through
// a pixel, and the ray meets a plane (the track, a canvas) at one point or none.

#include "engine/core/maths.h"

namespace engine {

struct Ray {
    Vector3 origin{0.0f};
    Vector3 direction{0, 0, 1};  // unit length

    Vector3 GetPoint(float distance) const { return origin + direction * distance; }
};

// The points p with dot(normal, p) + distance = 0.
struct Plane {
    Vector3 normal{0, 1, 0};  // unit length
    float distance = 0.0f;

    static Plane Through(Vector3 inNormal, Vector3 point);
    float SignedDistance(Vector3 point) const { return glm::dot(normal, point) + distance; }
    // The distance along the ray to the plane; false when the ray runs parallel to it or the
    // plane lies behind the ray's origin.
    bool Raycast(const Ray& ray, float& enter) const;
};

}  // namespace engine
