#pragma once
// The runtime's physics: mirrors enabled colliders into the contact world, applies kinematic
// moves, and delivers trigger call-ins after each step. Events are collected by the step
// first and delivered afterwards; each delivery re-checks that both colliders still exist.

#include <cstdint>
#include <vector>

#include "engine/core/handle.h"
#include "engine/core/scratch.h"
#include "engine/physics/contact_world.h"

namespace engine {

class Collider;
class Rigidbody;
class Component;
class Transform;

class PhysicsSystem {
public:
    void Register(Collider& collider);
    void Unregister(Collider& collider);
    void UpdateShape(Collider& collider);
    void Register(Rigidbody& body);
    void Unregister(Rigidbody& body);

    // One fixed step: kinematic moves, placements, detection, then call-ins.
    void Step();

    std::size_t ColliderCount() const { return _colliders.size(); }
    const ContactWorld& Contacts() const { return _contacts; }

private:
    // The transform is held beside the collider, which the step then need not read: of a swarm's
    // thousands of colliders, each would cost a cache miss.
    struct Entry {
        Ref<Collider> collider;
        const Transform* transform = nullptr;
        ColliderId id;
    };

    void Deliver(bool enter, Collider& self, Collider& other);
    Collider* Resolve(ColliderId id, std::uint64_t user) const;

    ContactWorld _contacts;
    std::vector<Entry> _colliders;  // indexed by the user value
    std::vector<std::uint64_t> _freeEntries;
    std::vector<Ref<Rigidbody>> _bodies;
    std::vector<ContactEvent> _delivering;
    std::vector<ColliderId> _partners;
    ScratchPool<Ref<Component>> _targetLists;
    ScratchPool<ColliderId> _partnerLists;
};

}  // namespace engine
