#pragma once
// Debug shapes in a given colour: spheres and boxes, boxes turned or placed by a transform. They
// reach the engine's debug drawing, which records them only in a development build.

#include <functional>

#include "engine/core/maths.h"
#include "engine/scene/transform.h"

namespace tarnel {

class DebugDrawExtensions {
public:
    // Runs `action` with the debug colour set to `color`, then restores the colour it found.
    static void ActionInRequiredColor(engine::Color color, const std::function<void()>& action);

    static void DrawSphere(engine::Vector3 position, float radius, engine::Color color);
    // Axis-aligned, centred at `position`, edge lengths `size`.
    static void DrawCube(engine::Vector3 position, engine::Vector3 size, engine::Color color);
    static void DrawCube(engine::Vector3 position, engine::Vector3 size, engine::Color color,
                         engine::Quaternion rotation);
    // At the transform's world position and rotation; edge lengths are its world scale.
    static void DrawCube(const engine::Transform& transform, engine::Color color);
    // Centred at the transform's point at `localOffset` in its local space.
    static void DrawCube(const engine::Transform& transform, engine::Color color,
                         engine::Vector3 localOffset);
    static void DrawCube(const engine::Transform& transform, engine::Color color, engine::Vector3 localOffset,
                         engine::Vector3 scaleMultiplier);
    static void DrawCube(const engine::Transform& transform, engine::Vector3 scaleMultiplier,
                         engine::Color color);

private:
    // Under a translate-rotate matrix, a box at the origin; the debug matrix is restored after.
    static void DrawPlacedCube(engine::Vector3 center, engine::Quaternion rotation, engine::Vector3 size,
                               engine::Color color);
};

}  // namespace tarnel
