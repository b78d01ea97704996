/*
 * Edits of the world position read the whole vector, change the wanted components and write it
 * back with one SetPosition call. The single-axis methods share SetAxis, while the XY pair builds
 * its vector directly. GetRoot and GetChildren only read the hierarchy.
 */
#include "framework/utilities/transform_extensions.h"

#include "engine/scene/transform.h"

namespace tarnel {

engine::Transform& TransformExtensions::GetRoot(engine::Transform& transform) {
    // A transform without a parent is its own root.
    engine::Transform* current = &transform;
    while (current->Parent() != nullptr) current = current->Parent();
    return *current;
}

std::vector<engine::Transform*> TransformExtensions::GetChildren(const engine::Transform& transform) {
    const auto children = transform.Children();
    // The pointers are copied, so changing the hierarchy while walking the result does not disturb
    // the vector.
    return {children.begin(), children.end()};
}

void TransformExtensions::SetAxis(engine::Transform& transform, int axis, float value) {
    engine::Vector3 position = transform.Position();
    // The axis is 0 for x, 1 for y and 2 for z; the change stays in this copy until SetPosition.
    position[axis] = value;
    transform.SetPosition(position);
}

void TransformExtensions::SetX(engine::Transform& transform, float value) {
    SetAxis(transform, 0, value);
}
void TransformExtensions::SetY(engine::Transform& transform, float value) {
    SetAxis(transform, 1, value);
}
void TransformExtensions::SetZ(engine::Transform& transform, float value) {
    SetAxis(transform, 2, value);
}
void TransformExtensions::MoveX(engine::Transform& transform, float delta) {
    SetAxis(transform, 0, transform.Position().x + delta);
}
void TransformExtensions::MoveY(engine::Transform& transform, float delta) {
    SetAxis(transform, 1, transform.Position().y + delta);
}
void TransformExtensions::MoveZ(engine::Transform& transform, float delta) {
    SetAxis(transform, 2, transform.Position().z + delta);
}

void TransformExtensions::SetXY(engine::Transform& transform, engine::Vector2 xy) {
    const engine::Vector3 position = transform.Position();
    transform.SetPosition({xy.x, xy.y, position.z});
}

void TransformExtensions::MoveXY(engine::Transform& transform, engine::Vector2 xy) {
    const engine::Vector3 position = transform.Position();
    transform.SetPosition({position.x + xy.x, position.y + xy.y, position.z});
}

}  // namespace tarnel
