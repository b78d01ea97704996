/*
 * Links scene colliders to the contact world through a slot index: a collider's place in
 * _colliders goes out as its user value and comes back with events, where Resolve turns it into a
 * component again. Step writes body targets into transforms, copies transforms into the contact
 * world, runs it, then replays its events to both sides. Unregistering a collider sends its exits
 * at once instead. Hooks may change the scene, so lists are copied before looping and references
 * are checked again between calls.
 */
#include "engine/physics/physics_system.h"

#include <algorithm>

#include "engine/core/escaped.h"
#include "engine/physics/colliders.h"
#include "engine/scene/scene_object.h"

namespace engine {
namespace {

Placement PlacementOf(const Transform& transform) {
    return {transform.Position(), transform.Rotation(), transform.LossyScale()};
}

}  // namespace

void PhysicsSystem::Register(Collider& collider) {
    std::uint64_t user = 0;
    // Freed slots are used before the vector grows, and it never shrinks, so other colliders'
    // indices stay valid. With slots 0 to 4 made and 2 freed, the next collider gets 2, not 5.
    if (!_freeEntries.empty()) {
        user = _freeEntries.back();
        _freeEntries.pop_back();
    } else {
        user = _colliders.size();
        _colliders.emplace_back();
    }
    ColliderDesc desc;
    desc.shape = collider.Shape();
    desc.trigger = collider.isTrigger;
    desc.filter = collider.Filter();
    desc.user = user;
    desc.placement = PlacementOf(collider.GetTransform());
    collider._id = _contacts.Add(desc);
    _colliders[user] = {&collider, &collider.GetTransform(), collider._id};
}

void PhysicsSystem::Unregister(Collider& collider) {
    const ColliderId id = collider._id;
    if (!_contacts.Contains(id)) return;
    const std::uint64_t user = _contacts.User(id);
    // Leaves are delivered now, while both sides still exist; the step's own Leave events for
    // a removed collider are skipped.
    _partners.clear();
    // Partners are read before Remove, while the contact world still knows the id.
    _contacts.Partners(id, _partners);
    _contacts.Remove(id);
    _colliders[user] = {};
    _freeEntries.push_back(user);
    const Ref<Collider> self = &collider;
    // A hook may unregister another collider, and that nested call clears _partners, so the loop
    // runs over a borrowed copy.
    auto partners = _partnerLists.Borrow();
    partners->assign(_partners.begin(), _partners.end());
    for (const ColliderId partnerId : *partners) {
        if (!_contacts.Contains(partnerId)) continue;
        Collider* partner = Resolve(partnerId, _contacts.User(partnerId));
        if (partner == nullptr || !self) continue;
        const Ref<Collider> other = partner;
        Deliver(false, collider, *partner);
        if (other && self) Deliver(false, *partner, collider);
    }
}

void PhysicsSystem::UpdateShape(Collider& collider) {
    if (!_contacts.Contains(collider._id)) return;
    _contacts.SetShape(collider._id, collider.Shape());
    _contacts.SetTrigger(collider._id, collider.isTrigger);
    _contacts.SetFilter(collider._id, collider.Filter());
}

void PhysicsSystem::Register(Rigidbody& body) { _bodies.emplace_back(&body); }

void PhysicsSystem::Unregister(Rigidbody& body) {
    std::erase(_bodies, Ref<Rigidbody>(&body));
}

// Slots are reused, so the index alone proves nothing: an event that names slot 2 with a removed
// collider's id gives null once a new collider holds that slot under another id.
Collider* PhysicsSystem::Resolve(ColliderId id, std::uint64_t user) const {
    if (user >= _colliders.size() || !(_colliders[user].id == id)) return nullptr;
    return _colliders[user].collider.Get();
}

void PhysicsSystem::Step() {
    for (const Ref<Rigidbody>& ref : _bodies) {
        Rigidbody* body = ref.Get();
        if (body == nullptr) continue;
        Transform& transform = body->GetTransform();
        // Targets are applied before placements are read below, so a move takes part in detection
        // in the same step.
        if (body->_hasPosition) transform.SetPosition(body->_targetPosition);
        if (body->_hasRotation) transform.SetRotation(body->_targetRotation);
        body->_hasPosition = body->_hasRotation = false;
    }
    for (const Entry& entry : _colliders) {
        // The transform is a raw pointer, followed only while the collider beside it is alive;
        // freed slots are skipped too.
        if (entry.collider.IsAlive()) _contacts.SetPlacement(entry.id, PlacementOf(*entry.transform));
    }
    _contacts.Step();
    _delivering.assign(_contacts.Events().begin(), _contacts.Events().end());
    for (const ContactEvent& event : _delivering) {
        // Events naming a removed collider were delivered when it was switched off.
        Collider* a = Resolve(event.a, event.userA);
        Collider* b = Resolve(event.b, event.userB);
        if (a == nullptr || b == nullptr) continue;
        const bool enter = event.kind == ContactKind::Enter;
        const Ref<Collider> refB = b;
        Deliver(enter, *a, *b);
        // The first call may have unregistered a, so it is looked up again by id rather than just
        // checked for being alive.
        if (refB && Resolve(event.a, event.userA) != nullptr) Deliver(enter, *b, *a);
    }
}

void PhysicsSystem::Deliver(bool enter, Collider& self, Collider& other) {
    const Ref<Collider> selfRef = &self;
    const Ref<Collider> otherRef = &other;
    SceneObject& object = self.GetObject();
    const auto components = object.Components();
    auto targets = _targetLists.Borrow();
    // Hooks may add or remove components, so the loop walks a copy of references and skips those
    // that died or were disabled meanwhile.
    targets->assign(components.begin(), components.end());
    for (const Ref<Component>& target : *targets) {
        Component* c = target.Get();
        if (c == nullptr || !selfRef || !otherRef || !c->IsActiveAndEnabled()) continue;
        const ComponentType& type = c->Type();
        const ComponentType::ContactHook hook = enter ? type.onTriggerEnter : type.onTriggerExit;
        if (hook != nullptr) CallGuarded(enter ? "OnTriggerEnter" : "OnTriggerExit", *c, [&] { hook(*c, other); });
    }
}

}  // namespace engine
