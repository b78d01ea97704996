#include "engine/physics/narrowphase.h"

#include <algorithm>
#include <array>
#include <limits>

namespace engine {

namespace {

float LengthSq(glm::vec3 v) {
    return glm::dot(v, v);
}

float SweepThreshold(const WorldShape& shape) {
    if (shape.kind == ShapeKind::Sphere) return shape.radius;
    return std::min({shape.halfExtents.x, shape.halfExtents.y, shape.halfExtents.z});
}

float PointBoxDistanceSq(glm::vec3 local, glm::vec3 halfExtents) {
    return LengthSq(local - glm::clamp(local, -halfExtents, halfExtents));
}

// Squared distance from the box (centered at the origin) to the segment start + t * travel,
// t in [0, 1]. The distance is convex along the segment and, between the points where a
// coordinate crosses a face plane, a plain quadratic, so each piece has a closed-form minimum.
float SegmentBoxDistanceSq(glm::vec3 start, glm::vec3 travel, glm::vec3 halfExtents) {
    std::array<float, 8> breaks{0.0f, 1.0f};
    std::size_t count = 2;
    for (int i = 0; i < 3; ++i) {
        if (travel[i] == 0.0f) continue;
        for (const float plane : {-halfExtents[i], halfExtents[i]}) {
            const float t = (plane - start[i]) / travel[i];
            if (t <= 0.0f || t >= 1.0f) continue;
            // At most eight entries: an insertion keeps them sorted.
            std::size_t at = count++;
            for (; breaks[at - 1] > t; --at) breaks[at] = breaks[at - 1];
            breaks[at] = t;
        }
    }
    float best = std::numeric_limits<float>::max();
    for (std::size_t k = 0; k + 1 < count; ++k) {
        const float t0 = breaks[k];
        const float t1 = breaks[k + 1];
        const glm::vec3 middle = start + travel * (0.5f * (t0 + t1));
        float curvature = 0.0f;
        float slope = 0.0f;
        for (int i = 0; i < 3; ++i) {
            float offset = 0.0f;
            if (middle[i] > halfExtents[i]) {
                offset = start[i] - halfExtents[i];
            } else if (middle[i] < -halfExtents[i]) {
                offset = start[i] + halfExtents[i];
            } else {
                continue;
            }
            curvature += travel[i] * travel[i];
            slope += offset * travel[i];
        }
        const float t = curvature > 0.0f ? std::clamp(-slope / curvature, t0, t1) : t0;
        best = std::min(best, PointBoxDistanceSq(start + travel * t, halfExtents));
    }
    return best;
}

float SegmentPointDistanceSq(glm::vec3 start, glm::vec3 travel, glm::vec3 point) {
    const float length = LengthSq(travel);
    const float t = length > 0.0f ? std::clamp(glm::dot(point - start, travel) / length, 0.0f, 1.0f) : 0.0f;
    return LengthSq(start + travel * t - point);
}

// The sphere's center travels by `motion`, ending at sphere.center; the box stands still.
bool SphereMeetsBox(const WorldShape& sphere, glm::vec3 motion, const WorldShape& box) {
    const glm::mat3 toLocal = glm::transpose(box.axes);
    const glm::vec3 end = toLocal * (sphere.center - box.center);
    const float reachSq = sphere.radius * sphere.radius;
    if (motion == glm::vec3{0.0f}) return PointBoxDistanceSq(end, box.halfExtents) <= reachSq;
    const glm::vec3 travel = toLocal * motion;
    const glm::vec3 start = end - travel;
    const glm::vec3 grown = box.halfExtents + sphere.radius;
    if (glm::any(glm::greaterThan(glm::min(start, end), grown)) ||
        glm::any(glm::lessThan(glm::max(start, end), -grown))) {
        return false;
    }
    return SegmentBoxDistanceSq(start, travel, box.halfExtents) <= reachSq;
}

bool SphereMeetsSphere(const WorldShape& a, glm::vec3 motion, const WorldShape& b) {
    const float reach = a.radius + b.radius;
    return SegmentPointDistanceSq(a.center - motion, motion, b.center) <= reach * reach;
}

float ProjectedRadius(const WorldShape& box, glm::vec3 axis) {
    return box.halfExtents.x * std::abs(glm::dot(box.axes[0], axis)) +
           box.halfExtents.y * std::abs(glm::dot(box.axes[1], axis)) +
           box.halfExtents.z * std::abs(glm::dot(box.axes[2], axis));
}

// Box a travels by `motion`, ending where it is; box b stands still. The swept box is the
// Minkowski sum of a box and a segment, whose faces and edges add the motion's cross products
// to the usual fifteen axes.
bool BoxMeetsBox(const WorldShape& a, glm::vec3 motion, const WorldShape& b) {
    const glm::vec3 offset = b.center - a.center;
    auto separates = [&](glm::vec3 axis) {
        const float reach = ProjectedRadius(a, axis) + ProjectedRadius(b, axis);
        const float atEnd = glm::dot(offset, axis);
        const float atStart = atEnd + glm::dot(motion, axis);
        return (atEnd > reach && atStart > reach) || (atEnd < -reach && atStart < -reach);
    };
    // Crosses of nearly parallel directions carry no direction worth testing; the face axes
    // already cover that case.
    auto separatesAlongCross = [&](glm::vec3 u, glm::vec3 v) {
        const glm::vec3 axis = glm::cross(u, v);
        return LengthSq(axis) > 1e-10f * LengthSq(u) * LengthSq(v) && separates(axis);
    };
    const bool moving = LengthSq(motion) > 0.0f;
    for (int i = 0; i < 3; ++i) {
        if (separates(a.axes[i]) || separates(b.axes[i])) return false;
        if (moving && (separatesAlongCross(motion, a.axes[i]) || separatesAlongCross(motion, b.axes[i]))) {
            return false;
        }
        for (int j = 0; j < 3; ++j) {
            if (separatesAlongCross(a.axes[i], b.axes[j])) return false;
        }
    }
    return true;
}

// Shape a travels by `motion` relative to b during the step.
bool Meets(const WorldShape& a, glm::vec3 motion, const WorldShape& b) {
    if (a.kind == ShapeKind::Sphere) {
        return b.kind == ShapeKind::Sphere ? SphereMeetsSphere(a, motion, b) : SphereMeetsBox(a, motion, b);
    }
    return b.kind == ShapeKind::Sphere ? SphereMeetsBox(b, -motion, a) : BoxMeetsBox(a, motion, b);
}

}  // namespace

PairState TestPair(const WorldShape& a, glm::vec3 motionA, const WorldShape& b, glm::vec3 motionB) {
    if (Meets(a, glm::vec3{0.0f}, b)) return PairState::Overlapping;
    const auto fast = [](const WorldShape& shape, glm::vec3 motion) {
        const float threshold = SweepThreshold(shape);
        return LengthSq(motion) > threshold * threshold;
    };
    if (!fast(a, motionA) && !fast(b, motionB)) return PairState::Apart;
    return Meets(a, motionA - motionB, b) ? PairState::Crossed : PairState::Apart;
}

}  // namespace engine
