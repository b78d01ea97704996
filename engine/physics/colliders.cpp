/*
 * Ties colliders and bodies to their world's PhysicsSystem: enabling registers them, disabling
 * unregisters them, and a setter on an enabled collider passes its new shape on at once.
 */
#include "engine/physics/colliders.h"

#include "engine/physics/physics_system.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/world.h"

namespace engine {
namespace {
PhysicsSystem& Physics(const Component& component) {
    return component.GetObject().GetWorld().GetServices().Get<PhysicsSystem>();
}
}  // namespace

void Collider::OnEnable() { Physics(*this).Register(*this); }
void Collider::OnDisable() { Physics(*this).Unregister(*this); }

void Collider::SetTrigger(bool trigger) {
    isTrigger = trigger;
    ShapeChanged();
}

void Collider::ShapeChanged() {
    // A disabled collider is not registered, so only its field changes.
    if (IsActiveAndEnabled()) Physics(*this).UpdateShape(*this);
}

void SphereCollider::SetRadius(float value) {
    radius = value;
    ShapeChanged();
}

void BoxCollider::SetSize(Vector3 value) {
    size = value;
    ShapeChanged();
}

// Only stores the target and raises its flag; a later call before the target is used replaces it.
// Rotation has its own flag, so either can be set alone.
void Rigidbody::MovePosition(Vector3 position) {
    _targetPosition = position;
    _hasPosition = true;
}

void Rigidbody::MoveRotation(Quaternion rotation) {
    _targetRotation = rotation;
    _hasRotation = true;
}

void Rigidbody::OnEnable() { Physics(*this).Register(*this); }
void Rigidbody::OnDisable() { Physics(*this).Unregister(*this); }

}  // namespace engine
