// Destruction, deferred and immediate: with call-ins, or released at once when none would run.
#include <vector>

#include "engine/core/escaped.h"
#include "engine/scene/world.h"

namespace engine {

// Takes objects and components out of the world, later or at once. Destroy only records a request;
// FlushDestroyed moves the delayed ones that are due into the queue and passes each entry to
// DestroyImmediate. That checks whether any call-in or observer would run: if not, ReleaseObject
// frees the hierarchy directly, otherwise DestroyWithCallIns runs the call-ins first. Requests
// hold handles, so one whose target has gone in the meantime does nothing.
void World::Destroy(SceneObject& object, float delaySeconds) {
    if (delaySeconds > 0.0f) {
        _delayed.push_back({&object, nullptr, _now + delaySeconds});
        return;
    }
    if (object._destroyQueued) return;
    object._destroyQueued = true;
    _destroyQueue.push_back({&object, nullptr, 0.0f});
}

void World::Destroy(Component& component, float delaySeconds) {
    if (delaySeconds > 0.0f) {
        // Asked at time 10 with a delay of 2, this falls due at 12 and goes in the first flush
        // where _now has reached that. The queued flag stays clear, so a plain Destroy in the
        // meantime still takes effect.
        _delayed.push_back({nullptr, &component, _now + delaySeconds});
        return;
    }
    if (component._destroyQueued) return;
    component._destroyQueued = true;
    _destroyQueue.push_back({nullptr, &component, 0.0f});
}

void World::FlushDestroyed() {
    for (std::size_t i = 0; i < _delayed.size();) {
        if (_delayed[i].due <= _now) {
            _destroyQueue.push_back(_delayed[i]);
            // The last entry fills the gap and i stays put, so the moved entry is tested next.
            // This gives up the order of the delayed requests.
            _delayed[i] = _delayed.back();
            _delayed.pop_back();
        } else {
            ++i;
        }
    }
    // A Destroy without delay made by a call-in lands in _destroyQueue while _destroying is
    // walked, and the loop repeats until none are left, so it still goes in this flush. Delayed
    // requests made meanwhile wait for the next one.
    while (!_destroyQueue.empty()) {
        std::swap(_destroying, _destroyQueue);
        for (const PendingDestroy& pending : _destroying) {
            // Each entry names either an object or a component; the other handle is empty. If a
            // parent and its child are both queued, the child's handle is empty once the parent
            // has gone.
            if (SceneObject* object = pending.object.Get()) DestroyImmediate(*object);
            if (Component* component = pending.component.Get()) DestroyImmediate(*component);
        }
        _destroying.clear();
    }
}

// Parents come before their children, inactive ones included; this order sets the order of the
// call-ins.
void World::Collect(SceneObject& object, std::vector<SceneObject*>& out) {
    out.push_back(&object);
    for (Transform* child : object._transform.Children()) Collect(child->GetObject(), out);
}

void World::DestroyImmediate(SceneObject& object) {
    if (!object.IsAlive()) return;
    // Nothing runs: no call-in can destroy part of the hierarchy first.
    if (object.IsTemplate() || !RunsCodeWhenDestroyed(object)) {
        ReleaseObject(object);
        return;
    }
    auto objectsLease = _objectLists.Borrow();
    Collect(object, *objectsLease);
    DestroyWithCallIns(*objectsLease);
}

// Call-ins to run, or observers to tell, anywhere in the hierarchy.
bool World::RunsCodeWhenDestroyed(const SceneObject& object) const {
    for (const Component* c : object._components) {
        const ComponentType& type = *c->_type;
        // Mirrors the conditions under which the call-ins run: a disabled component with only an
        // OnDisable does not count, while a disabled but awake one with an OnDestroy does.
        if (ObserversHear(*c) || (c->_enabledState && type.onDisable != nullptr) ||
            (c->_awake && type.onDestroy != nullptr)) {
            return true;
        }
    }
    for (const Transform* child : object._transform._children) {
        if (RunsCodeWhenDestroyed(child->GetObject())) return true;
    }
    return false;
}

void World::DestroyWithCallIns(std::span<SceneObject* const> objects) {
    auto componentsLease = _componentLists.Borrow();
    std::vector<Ref<Component>>& components = *componentsLease;
    // Listed as handles before anything runs, so components added by a call-in get no turn in the
    // two passes below, and destroyed ones are skipped.
    for (SceneObject* o : objects) {
        for (Component* c : o->_components) components.emplace_back(c);
    }
    for (const Ref<Component>& ref : components) {
        if (Component* c = ref.Get()) {
            Deactivated(*c);
            if (c->_enabledState && ref) {
                // Cleared before the hook, so destroying the component from inside its own
                // OnDisable does not run OnDisable again.
                c->_enabledState = false;
                c->_store->RefreshTicking(*c);
                if (const ComponentType::Hook onDisable = c->_type->onDisable) {
                    CallGuarded("OnDisable", *c, [&] { onDisable(*c); });
                }
            }
        }
    }
    // A second pass, so that the OnDisable calls of the whole hierarchy come before the first
    // OnDestroy. Components that never woke get none.
    for (const Ref<Component>& ref : components) {
        Component* c = ref.Get();
        if (c != nullptr && c->_awake && c->_type->onDestroy != nullptr) {
            CallGuarded("OnDestroy", *c, [&] { c->_type->onDestroy(*c); });
        }
    }
    // A call-in may have destroyed part of the hierarchy already; release what is left,
    // children before parents.
    auto aliveLease = _objectRefLists.Borrow();
    std::vector<Ref<SceneObject>>& alive = *aliveLease;
    alive.assign(objects.begin(), objects.end());
    for (auto it = alive.rbegin(); it != alive.rend(); ++it) {
        if (SceneObject* o = it->Get()) ReleaseObject(*o);
    }
}

void World::DestroyImmediate(Component& component) {
    if (!component.IsAlive()) return;
    Ref<Component> ref = &component;
    // Components of templates are released without telling anyone.
    if (!component._object->IsTemplate()) {
        Deactivated(component);
        if (ref && component._enabledState) {
            component._enabledState = false;
            component._store->RefreshTicking(component);
            if (const ComponentType::Hook onDisable = component._type->onDisable) {
                CallGuarded("OnDisable", component, [&] { onDisable(component); });
            }
        }
        // The handle is tested first, since the observers or OnDisable may have freed the
        // component; its fields may be read only after that.
        if (ref && component._awake && component._type->onDestroy != nullptr) {
            CallGuarded("OnDestroy", component, [&] { component._type->onDestroy(component); });
        }
    }
    if (ref) ReleaseComponent(component);
}

void World::ReleaseComponent(Component& component) {
    // ReleaseObject has already popped the component from the list, so it calls FreeComponent
    // directly and skips this search.
    component._object->_components.Remove(&component);
    FreeComponent(component);
}

// The sweep waits for more than 64 dead entries that also outnumber half the queue: at the 65th, a
// queue of 120 is swept (130 > 120), one of 200 is not. This spreads the cost of walking the queue
// over many releases.
void World::FreeComponent(Component& component) {
    // Copies made and destroyed between frames would otherwise pile up in the start queue.
    if (component._startQueued && ++_deadInStartQueue > 64 && _deadInStartQueue * 2 > _startQueue.size()) {
        // Erased before the sweep, so that this component's own entry already reads as empty and
        // is removed too.
        component._store->Erase(component);
        std::erase_if(_startQueue, [](const Ref<Component>& ref) { return !ref; });
        _deadInStartQueue = 0;
        return;
    }
    component._store->Erase(component);
}

// Children (all of them, or those a call-in left alive) go first, last first, then the object's own
// components: reverse pre-order, as DestroyWithCallIns releases, so that both leave the free slots
// in one order for the objects made next.
void World::ReleaseObject(SceneObject& object) {
    ChildList& children = object._transform._children;
    while (!children.empty()) {
        Transform* child = children.back();
        children.pop_back();
        // Unlinked before the recursion, so the child's own DetachFromParent has no parent to
        // search and leaves the list being emptied here alone.
        child->_parent = nullptr;
        ReleaseObject(child->GetObject());
    }
    while (!object._components.empty()) {
        Component& last = *object._components.back();
        object._components.pop_back();
        FreeComponent(last);
    }
    // Matters for the top of the released hierarchy, whose parent stays.
    object._transform.DetachFromParent();
    // Both lists are empty by now; only their heap memory is worth keeping for TakeSpareLists.
    // They must be moved out before the object that holds them is erased.
    if (object._components.OnHeap() || children.OnHeap()) {
        _spareLists.push_back({std::move(object._components), std::move(children)});
    }
    _objects.Erase(&object);
    ++_counters.destroyed;
}

void World::DestroyScene(int32_t scene) {
    // Roots are gathered first, because destroying them changes the objects being visited. A
    // call-in of one root may destroy another, whose handle is then empty and skipped.
    std::vector<Ref<SceneObject>> roots;
    _objects.ForEach([&](SceneObject& o) {
        if (o._scene == scene && o._transform.Parent() == nullptr) roots.emplace_back(&o);
    });
    _destroyingScene = scene;
    for (const Ref<SceneObject>& root : roots) {
        if (SceneObject* o = root.Get()) DestroyImmediate(*o);
    }
    _destroyingScene = kNoScene;
}

}  // namespace engine
