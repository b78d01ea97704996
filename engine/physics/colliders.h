#pragma once
// Collider components and kinematic bodies. A collider takes part in contacts while it is
// enabled and its object active; every physics step the engine detects which trigger overlaps
// began and ended and calls OnTriggerEnter / OnTriggerExit(other collider) on the components
// of both objects. Switching a collider off, or deactivating or destroying its object, while
// it overlaps calls OnTriggerExit on both sides at once (both still exist then).

#include <cstdint>

#include "engine/core/maths.h"
#include "engine/physics/contact_world.h"
#include "engine/scene/component.h"
#include "engine/scene/component_store.h"

namespace engine {

class Collider : public Component {
public:
    bool IsTrigger() const { return isTrigger; }
    void SetTrigger(bool trigger);
    // Category and mask bits: two colliders touch only when each one's mask has the other's
    // category (a swarm whose members ignore each other).
    ContactFilter Filter() const { return {static_cast<uint32_t>(category), static_cast<uint32_t>(mask)}; }

    void OnEnable();
    void OnDisable();

    template <class B>
    static void Describe(B& type) {
        type.Field("isTrigger", &Collider::isTrigger).Field("category", &Collider::category).Field("mask", &Collider::mask);
    }

    bool isTrigger = false;
    int32_t category = 1;
    int32_t mask = -1;

protected:
    virtual ColliderShape Shape() const = 0;
    void ShapeChanged();

private:
    friend class PhysicsSystem;
    ColliderId _id;
};

class SphereCollider final : public Collider {
public:
    static void Describe(TypeBuilder<SphereCollider>& type) {
        Collider::Describe(type);
        type.Field("center", &SphereCollider::center).Field("radius", &SphereCollider::radius);
    }
    void SetRadius(float value);

    Vector3 center{0.0f};
    float radius = 0.5f;

protected:
    ColliderShape Shape() const override { return Sphere{center, radius}; }
};

class BoxCollider final : public Collider {
public:
    static void Describe(TypeBuilder<BoxCollider>& type) {
        Collider::Describe(type);
        type.Field("center", &BoxCollider::center).Field("size", &BoxCollider::size);
    }
    void SetSize(Vector3 value);

    Vector3 center{0.0f};
    Vector3 size{1.0f};

protected:
    ColliderShape Shape() const override { return Box{center, size}; }
};

// A body moved by code: MovePosition and MoveRotation take effect at the next physics step.
class Rigidbody final : public Component {
public:
    static void Describe(TypeBuilder<Rigidbody>& type) { type.Field("isKinematic", &Rigidbody::isKinematic); }

    void MovePosition(Vector3 position);
    void MoveRotation(Quaternion rotation);
    // Where the body is, or where MovePosition sends it at the next step.
    Vector3 Position() const;
    void OnEnable();
    void OnDisable();

    bool isKinematic = true;

private:
    friend class PhysicsSystem;
    bool _hasPosition = false;
    bool _hasRotation = false;
    Vector3 _targetPosition{0.0f};
    Quaternion _targetRotation{1, 0, 0, 0};
};

}  // namespace engine
