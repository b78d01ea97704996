/*
 * Draws debug shapes in a chosen colour without disturbing the drawing state of the caller. Colour
 * and matrix are global to the engine's debug drawing, so each change is paired with a Restore
 * guard. The turned and transform-based boxes go through DrawPlacedCube, which in turn runs inside
 * ActionInRequiredColor.
 */
#include "framework/utilities/debug_draw_extensions.h"

#include <glm/gtc/matrix_transform.hpp>

#include "engine/debug/debug_draw.h"

namespace tarnel {
namespace {

// Puts the remembered value back also when the action throws.
template <class T, class Set>
class Restore {
public:
    Restore(T value, Set set) : _value(value), _set(set) {}
    ~Restore() { _set(_value); }
    // A copy would write the remembered value back a second time, at the end of its own scope.
    Restore(const Restore&) = delete;
    Restore& operator=(const Restore&) = delete;

private:
    T _value;
    Set _set;
};

}  // namespace

void DebugDrawExtensions::ActionInRequiredColor(engine::Color color, const std::function<void()>& action) {
    // The guard must be built before SetColor, since it captures the colour to return to. It also
    // has to be a named variable: a temporary would restore at the end of its own statement,
    // before the action runs.
    const Restore restore(engine::DebugDraw::GetColor(), &engine::DebugDraw::SetColor);
    engine::DebugDraw::SetColor(color);
    action();
}

void DebugDrawExtensions::DrawSphere(engine::Vector3 position, float radius, engine::Color color) {
    ActionInRequiredColor(color, [&] { engine::DebugDraw::DrawSphere(position, radius); });
}

void DebugDrawExtensions::DrawCube(engine::Vector3 position, engine::Vector3 size, engine::Color color) {
    // This box is drawn under whatever debug matrix is current, unlike the placed boxes, which
    // replace it.
    ActionInRequiredColor(color, [&] { engine::DebugDraw::DrawCube(position, size); });
}

void DebugDrawExtensions::DrawCube(engine::Vector3 position, engine::Vector3 size, engine::Color color,
                                   engine::Quaternion rotation) {
    DrawPlacedCube(position, rotation, size, color);
}

void DebugDrawExtensions::DrawCube(const engine::Transform& transform, engine::Color color) {
    DrawPlacedCube(transform.Position(), transform.Rotation(), transform.LossyScale(), color);
}

void DebugDrawExtensions::DrawCube(const engine::Transform& transform, engine::Color color,
                                   engine::Vector3 localOffset) {
    DrawPlacedCube(transform.TransformPoint(localOffset), transform.Rotation(), transform.LossyScale(),
                   color);
}

void DebugDrawExtensions::DrawCube(const engine::Transform& transform, engine::Color color,
                                   engine::Vector3 localOffset, engine::Vector3 scaleMultiplier) {
    // The multiplier works per axis: a world scale of (2, 1, 1) with (1, 3, 1) gives edges of (2,
    // 3, 1). It does not affect the offset.
    DrawPlacedCube(transform.TransformPoint(localOffset), transform.Rotation(),
                   transform.LossyScale() * scaleMultiplier, color);
}

// Only the argument order separates this overload from the one with an offset: a vector before the
// colour scales the box, a vector after it moves the box.
void DebugDrawExtensions::DrawCube(const engine::Transform& transform, engine::Vector3 scaleMultiplier,
                                   engine::Color color) {
    DrawPlacedCube(transform.Position(), transform.Rotation(), transform.LossyScale() * scaleMultiplier,
                   color);
}

void DebugDrawExtensions::DrawPlacedCube(engine::Vector3 center, engine::Quaternion rotation,
                                         engine::Vector3 size, engine::Color color) {
    ActionInRequiredColor(color, [&] {
        // Declared inside the action, this guard puts the matrix back before the outer one
        // restores the colour.
        const Restore restore(engine::DebugDraw::GetMatrix(), &engine::DebugDraw::SetMatrix);
        // The rotation applies first and the translation second, so the box turns about its own
        // centre. In the reverse order, a centre of (5, 0, 0) with a quarter turn about z would
        // land at (0, 5, 0).
        engine::DebugDraw::SetMatrix(glm::translate(engine::Matrix4(1.0f), center) *
                                     glm::mat4_cast(rotation));
        // The centre is already in the matrix, so the box is drawn at the origin; passing the
        // centre again would move it twice.
        engine::DebugDraw::DrawCube(engine::Vector3(0.0f), size);
    });
}

}  // namespace tarnel
