#pragma once
// Collider shapes in local space, the world placement the integrator hands over each step, and the
// world-space form the contact tests work on: a box under rotation becomes an oriented box, and
// scale stretches both shapes.

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>
#include <variant>

namespace engine {

struct Sphere {
    glm::vec3 center{0.0f};
    float radius = 0.5f;
};

struct Box {
    glm::vec3 center{0.0f};
    glm::vec3 size{1.0f};
};

using ColliderShape = std::variant<Sphere, Box>;

// Where a collider's owner stands in the world this step.
struct Placement {
    glm::vec3 position{0.0f};
    glm::quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
    glm::vec3 scale{1.0f};
};

enum class ShapeKind : std::uint8_t { Sphere, Box };

// A shape placed in the world. A sphere takes the largest scale axis and ignores rotation for its
// size, so a squashed sphere stays a sphere, as sphere colliders behave in common engines.
struct WorldShape {
    ShapeKind kind = ShapeKind::Sphere;
    glm::vec3 center{0.0f};
    float radius = 0.0f;          // sphere
    glm::vec3 halfExtents{0.0f};  // box
    glm::mat3 axes{1.0f};         // box: its local axes in world space, as columns
};

struct Aabb {
    glm::vec3 min{0.0f};
    glm::vec3 max{0.0f};
};

// Most colliders sit at their owner's origin; skipping the rotation then matters for swarms.
inline glm::vec3 PlacePoint(glm::vec3 local, const Placement& placement) {
    if (local == glm::vec3{0.0f}) return placement.position;
    return placement.position + placement.rotation * (placement.scale * local);
}

// A sphere's world center and radius.
inline glm::vec4 PlaceSphere(const Sphere& sphere, const Placement& placement) {
    const glm::vec3 scale = glm::abs(placement.scale);
    return {PlacePoint(sphere.center, placement), std::abs(sphere.radius) * std::max({scale.x, scale.y, scale.z})};
}

// Inline and in place: the world places thousands of shapes a step, and building a whole shape
// to copy it costs several times the placing itself. A sphere leaves the box's fields as they were.
inline void PlaceShape(const ColliderShape& shape, const Placement& placement, WorldShape& placed) {
    if (const auto* sphere = std::get_if<Sphere>(&shape)) {
        const glm::vec4 at = PlaceSphere(*sphere, placement);
        placed.kind = ShapeKind::Sphere;
        placed.center = glm::vec3{at};
        placed.radius = at.w;
        return;
    }
    const Box& box = std::get<Box>(shape);
    placed.kind = ShapeKind::Box;
    placed.center = PlacePoint(box.center, placement);
    placed.halfExtents = glm::abs(box.size * placement.scale) * 0.5f;
    placed.axes = glm::mat3_cast(glm::normalize(placement.rotation));
}

inline Aabb BoundsOf(const WorldShape& shape) {
    glm::vec3 reach{shape.radius};
    if (shape.kind == ShapeKind::Box) {
        const glm::mat3& r = shape.axes;
        const glm::vec3 h = shape.halfExtents;
        reach = glm::abs(r[0]) * h.x + glm::abs(r[1]) * h.y + glm::abs(r[2]) * h.z;
    }
    return {shape.center - reach, shape.center + reach};
}

}  // namespace engine
