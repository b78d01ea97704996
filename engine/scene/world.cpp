// The world's objects and components, their activation and the frame phases. Instantiate is in
// world_copy.cpp, destruction in world_destroy.cpp.
#include "engine/scene/world.h"

#include <stdexcept>
#include <utility>

#include "engine/core/escaped.h"

namespace engine {
namespace {

// Creates objects and components, works out which components are enabled, and runs the start and
// update phases. A component is made by its type's store, linked to its object and then awakened;
// it counts as enabled when it is awake, its own flag is set and its object is active in the
// hierarchy. Enabling goes through SetEnabledState, which refreshes ticking in the store and
// queues the component if it still needs a Start. Call-ins may destroy components or change the
// tree, so handles are tested again after one before the component is used.
constexpr std::size_t kStartListKept = 256;

}  // namespace

World::World() {
    // RunStarts swaps these two lists, so both get the same room.
    _startQueue.reserve(kStartListKept);
    _starting.reserve(kStartListKept);
    _destroyQueue.reserve(256);
    _destroying.reserve(256);
    _copyPairs.reserve(64);
}

World::~World() {
    // Release without call-ins: the runtime is going away, nothing may run any more.
    _objects.ForEach([](SceneObject& object) {
        // Components go back to their stores while the objects that list them still exist.
        // Clearing the links then leaves no pointer to a released component or object by the time
        // _objects.Clear() runs.
        for (Component* c : object._components) c->_store->Erase(*c);
        object._components.clear();
        object._transform._children.clear();
        object._transform._parent = nullptr;
    });
    _objects.Clear();
}

// Lists keep their capacity from object to object: making and destroying copies allocates nothing.
ObjectLists World::TakeSpareLists() {
    if (_spareLists.empty()) return {};
    ObjectLists lists = std::move(_spareLists.back());
    _spareLists.pop_back();
    return lists;
}

SceneObject& World::NewObject(std::string_view name, int32_t scene) {
    return Adopt(*_objects.Emplace(*this, name, scene, TakeSpareLists()));
}

// Fresh objects and copies both pass through here, so the created count covers templates and
// instantiated objects too.
SceneObject& World::Adopt(SceneObject& object) {
    Lifetimes::Share(object._transform, object);
    ++_counters.created;
    return object;
}

SceneObject& World::CreateObject(std::string_view name) { return NewObject(name, _activeScene); }

SceneObject& World::CreateTemplateObject(std::string_view name) {
    return NewObject(name, SceneObject::kTemplateScene);
}

// Stores are indexed by type id, so the vector may gain empty slots: id 5 with three slots grows
// it to six, and slots 3 and 4 stay null until their types are used. The pointer in _updateOrder
// survives later growth, because resizing moves the owning pointers and not the stores.
ComponentStoreBase& World::MakeStore(const ComponentType& type) {
    if (type.Id() >= _stores.size()) _stores.resize(type.Id() + 1);
    auto& store = _stores[type.Id()];
    store = type.MakeStore();
    if (store->hasUpdate || store->hasLateUpdate || store->hasFixedUpdate) _updateOrder.push_back(store.get());
    return *store;
}

Component& World::CreateComponent(SceneObject& object, const ComponentType& type) {
    if (type.IsAbstract()) {
        throw std::invalid_argument("AddComponent: '" + std::string(type.Name()) + "' is abstract");
    }
    return AttachComponent(object, type, StoreFor(type));
}

// Only creates and links; the caller decides about Awake. CopyObject calls this directly with the
// source component's store, which skips the lookup and the abstract check.
Component& World::AttachComponent(SceneObject& object, const ComponentType& type, ComponentStoreBase& store) {
    Component& component = store.Create();
    component._object = &object;
    component._type = &type;
    component._store = &store;
    object._components.push_back(&component);
    return component;
}

Component& World::AddComponent(SceneObject& object, const ComponentType& type) {
    Component& component = CreateComponent(object, type);
    // A template's component stays un-awake, which alone keeps ShouldBeEnabled false for it.
    if (!object.IsTemplate()) Awaken(component);
    return component;
}

void World::Awaken(Component& component) {
    // Set before the hook, so an Awake that enables its component or activates its object gets
    // OnEnable at once; the update below then finds the state already right and does not run it
    // twice. An Awake that disables the component prevents OnEnable.
    component._awake = true;
    if (const ComponentType::Hook awake = component._type->awake) {
        Ref<Component> alive = &component;
        CallGuarded("Awake", component, [&] { awake(component); });
        if (!alive) return;
    }
    UpdateEnabledState(component);
}

void World::UpdateEnabledState(Component& component) {
    const bool should = ShouldBeEnabled(component);
    if (should == component._enabledState) return;
    // The new state is stored before the call-in, so a nested update from inside OnEnable or
    // OnDisable compares against it and does not repeat the same call-in.
    SetEnabledState(component, should);
    const ComponentType::Hook callIn = should ? component._type->onEnable : component._type->onDisable;
    if (callIn != nullptr) CallGuarded(should ? "OnEnable" : "OnDisable", component, [&] { callIn(component); });
}

inline void World::SetEnabledState(Component& component, bool enabled) {
    component._enabledState = enabled;
    if (!enabled) {
        component._store->RefreshTicking(component);
        return;
    }
    // With neither a Start nor frame call-ins there is nothing to wait for, so the component
    // counts as started and never enters the queue. This must come before RefreshTicking and the
    // queue test below, which follow the flag.
    if (!component._started && component._type->start == nullptr && !component._type->hasFrameCallIns) {
        component._started = true;
    }
    component._store->RefreshTicking(component);
    if (!component._started) QueueStart(component);
}

void World::QueueStart(Component& component) {
    // A component switched off and on again before the start phase keeps its single entry.
    if (component._startQueued || component._started) return;
    component._startQueued = true;
    _startQueue.emplace_back(&component);
}

void World::RunStarts() {
    // Components enabled by a Start are added to _startQueue, not to the list being walked, so
    // they wait for the next call. The queue is empty after the swap, hence the dead count
    // restarts at zero.
    std::swap(_starting, _startQueue);
    _deadInStartQueue = 0;
    for (const Ref<Component>& ref : _starting) {
        Component* c = ref.Get();
        if (c == nullptr) continue;
        c->_startQueued = false;
        // Disabled before its first frame: queued again when it is next enabled.
        if (!c->_enabledState || c->_started) continue;
        // Set before the hook, so disabling and enabling the component inside its own Start cannot
        // queue a second one.
        c->_started = true;
        if (const ComponentType::Hook start = c->_type->start) CallGuarded("Start", *c, [&] { start(*c); });
        // Start may have destroyed the component. If it is still there, its store now learns that
        // it has started.
        if (ref) c->_store->RefreshTicking(*c);
    }
    _starting.clear();
    // A burst (a gate making a hundred thousand midges) would otherwise hold its list for good.
    if (_starting.capacity() > kStartListKept) {
        _starting = {};
        _starting.reserve(kStartListKept);
    }
}

void World::RunUpdates() {
    for (ComponentStoreBase* store : _updateOrder) {
        if (store->hasUpdate) store->RunUpdate();
    }
}

void World::RunLateUpdates() {
    for (ComponentStoreBase* store : _updateOrder) {
        if (store->hasLateUpdate) store->RunLateUpdate();
    }
}

void World::RunFixedUpdates() {
    for (ComponentStoreBase* store : _updateOrder) {
        if (store->hasFixedUpdate) store->RunFixedUpdate();
    }
}

void World::SetEnabled(Component& component, bool enabled) {
    // The flag is kept even where it has no effect yet: on a template it is carried over to the
    // copies, and on an inactive object it counts at the next activation.
    component._enabled = enabled;
    if (!component._object->IsTemplate()) UpdateEnabledState(component);
}

void World::SetActive(SceneObject& object, bool active) {
    if (object._activeSelf == active) return;
    object._activeSelf = active;
    RefreshActiveInHierarchy(object);
}

void World::RefreshActiveInHierarchy(SceneObject& object) {
    const Transform* parent = object._transform.Parent();
    // An object that is active by itself under an inactive parent gets false here, and so does an
    // inactive object under an active parent.
    const bool state = object._activeSelf && (parent == nullptr || parent->GetObject()._activeInHierarchy);
    if (state == object._activeInHierarchy) return;
    // Flags first for the whole hierarchy, so call-ins see a consistent tree.
    MarkActive(object, state);
    if (object.IsTemplate()) return;
    // The walk switches everything up to the first component that runs code. That one goes first,
    // then the collected rest in the same order.
    Switching walk;
    SwitchComponents(object, state, walk);
    if (walk.firstCallIn == nullptr) return;
    SwitchWithCallIns(walk.firstCallIn, state);
    if (walk.rest) {
        for (const Ref<Component>& ref : **walk.rest) SwitchWithCallIns(ref, state);
    }
}

// Children inactive by themselves keep their state and hide their own children.
void World::MarkActive(SceneObject& object, bool active) {
    object._activeInHierarchy = active;
    for (Transform* child : object._transform._children) {
        SceneObject& o = child->GetObject();
        if (o._activeSelf && o._activeInHierarchy != active) MarkActive(o, active);
    }
}

inline bool World::SwitchQuietly(Component& component, bool active) {
    // Telling an observer is running code too, so a deactivation that one would hear of is not
    // quiet.
    if (!active && ObserversHear(component)) return false;
    // The same rule as ShouldBeEnabled, with the object's state already known. Components not yet
    // awake stay disabled and are passed over.
    const bool should = active && component._awake && component._enabled;
    if (should == component._enabledState) return true;
    if ((should ? component._type->onEnable : component._type->onDisable) != nullptr) return false;
    SetEnabledState(component, should);
    return true;
}

// Pre-order over what MarkActive changed. Plain pointers are safe until the first call-in, which
// may destroy any component or change the hierarchy: from there on the components are only
// collected, as handles, and switched afterwards.
void World::SwitchComponents(SceneObject& object, bool active, Switching& walk) {
    const std::span<Component* const> components = object._components;
    std::size_t i = 0;
    if (walk.firstCallIn == nullptr) {
        while (i < components.size() && SwitchQuietly(*components[i], active)) ++i;
        // With components A, B and C where only B has the call-in, A is switched at once, B is
        // remembered here, and C goes to the rest even though it is quiet, which keeps the order.
        // A plain pointer is enough for B, since no call-in runs before its turn.
        if (i < components.size()) walk.firstCallIn = components[i++];
    }
    for (; i < components.size(); ++i) {
        if (!walk.rest) walk.rest.emplace(_componentLists);
        (*walk.rest)->emplace_back(components[i]);
    }
    for (Transform* child : object._transform._children) {
        SceneObject& o = child->GetObject();
        if (o._activeSelf && o._activeInHierarchy == active) SwitchComponents(o, active, walk);
    }
}

void World::SwitchWithCallIns(const Ref<Component>& ref, bool active) {
    Component* c = ref.Get();
    if (c == nullptr) return;
    // Observers hear before OnDisable runs, and may destroy the component, hence the second test
    // of the handle. UpdateEnabledState reads the flags afresh, so a component whose object an
    // earlier call-in switched back keeps its state.
    if (!active) Deactivated(*c);
    if (ref) UpdateEnabledState(*c);
}

void World::Deactivated(Component& component) {
    if (!ObserversHear(component)) return;
    for (LifecycleObserver* observer : _observers) {
        if (component._startedRoutines || !observer->HearsOnlyRoutineOwners()) observer->OnDeactivated(component);
    }
}

void World::OnParentChanged(SceneObject& object) {
    // A new child joins its parent's scene with all its descendants; an object moved to the root
    // keeps the scene it had.
    if (const Transform* parent = object._transform.Parent()) SetSceneRecursive(object, parent->GetObject()._scene);
    RefreshActiveInHierarchy(object);
}

void World::SetSceneRecursive(SceneObject& object, int32_t scene) {
    object._scene = scene;
    for (Transform* child : object._transform.Children()) SetSceneRecursive(child->GetObject(), scene);
}

void World::DontDestroyOnLoad(SceneObject& object) {
    // Called on a child, this moves the whole hierarchy from its root down, not just the child's
    // branch.
    SetSceneRecursive(object._transform.Root().GetObject(), SceneObject::kPersistentScene);
}

bool World::IsFindable(const SceneObject& object, bool includeInactive) const {
    return !object.IsTemplate() && (includeInactive || object._activeInHierarchy);
}

SceneObject* World::Find(std::string_view name) {
    SceneObject* found = nullptr;
    _objects.ForEach([&](SceneObject& o) {
        // ForEach visits every object, so the null test is what keeps the first match.
        if (found == nullptr && *o._name == name && IsFindable(o, false)) found = &o;
    });
    return found;
}

std::size_t World::ComponentCount() const {
    std::size_t count = 0;
    // Slots of types this world has not used yet are null.
    for (const auto& store : _stores) count += store ? store->Size() : 0;
    return count;
}

// Returns the counts since the previous call and resets them to zero.
WorldCounters World::TakeCounters() { return std::exchange(_counters, {}); }

void World::AddObserver(LifecycleObserver& observer) {
    _observers.push_back(&observer);
    if (!observer.HearsOnlyRoutineOwners()) ++_observersOfEveryComponent;
}

void World::RemoveObserver(LifecycleObserver& observer) {
    // Subtracts as many entries as were erased: none for an observer that was not registered, two
    // for one added twice. HearsOnlyRoutineOwners must answer the same here as in AddObserver, or
    // the count drifts and ObserversHear goes wrong.
    const auto removed = static_cast<int>(std::erase(_observers, &observer));
    if (!observer.HearsOnlyRoutineOwners()) _observersOfEveryComponent -= removed;
}

}  // namespace engine
