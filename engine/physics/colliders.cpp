#include "engine/physics/colliders.h"

#include "engine/physics/physics_system.h"
#include "engine/runtime/runtime.h"

namespace engine {
namespace {
PhysicsSystem& Physics() { return Runtime::Current().GetPhysics(); }
}  // namespace

void Collider::OnEnable() { Physics().Register(*this); }
void Collider::OnDisable() { Physics().Unregister(*this); }

void Collider::SetTrigger(bool trigger) {
    isTrigger = trigger;
    ShapeChanged();
}

void Collider::ShapeChanged() {
    if (IsActiveAndEnabled()) Physics().UpdateShape(*this);
}

void SphereCollider::SetRadius(float value) {
    radius = value;
    ShapeChanged();
}

void BoxCollider::SetSize(Vector3 value) {
    size = value;
    ShapeChanged();
}

void Rigidbody::MovePosition(Vector3 position) {
    _targetPosition = position;
    _hasPosition = true;
}

void Rigidbody::MoveRotation(Quaternion rotation) {
    _targetRotation = rotation;
    _hasRotation = true;
}

void Rigidbody::OnEnable() { Physics().Register(*this); }
void Rigidbody::OnDisable() { Physics().Unregister(*this); }

}  // namespace engine
