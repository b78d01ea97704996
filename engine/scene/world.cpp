#include "engine/scene/world.h"

#include <algorithm>
#include <stdexcept>

#include "engine/scene/contexts.h"

namespace engine {

World::World() {
    _startQueue.reserve(256);
    _starting.reserve(256);
    _destroyQueue.reserve(256);
    _destroying.reserve(256);
    _copyPairs.reserve(64);
}

World::~World() {
    // Release without call-ins: the runtime is going away, nothing may run any more.
    _objects.ForEach([](SceneObject& object) {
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

SceneObject& World::Adopt(SceneObject& object) {
    Lifetimes::Share(object._transform, object);
    ++_counters.created;
    return object;
}

SceneObject& World::CreateObject(std::string_view name) { return NewObject(name, _activeScene); }

SceneObject& World::CreateTemplateObject(std::string_view name) {
    return NewObject(name, SceneObject::kTemplateScene);
}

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
    if (!object.IsTemplate()) Awaken(component);
    return component;
}

void World::Awaken(Component& component) {
    component._awake = true;
    if (const ComponentType::Hook awake = component._type->awake) {
        Ref<Component> alive = &component;
        awake(component);
        if (!alive) return;
    }
    UpdateEnabledState(component);
}

void World::UpdateEnabledState(Component& component) {
    const bool should = ShouldBeEnabled(component);
    if (should == component._enabledState) return;
    SetEnabledState(component, should);
    const ComponentType::Hook callIn = should ? component._type->onEnable : component._type->onDisable;
    if (callIn != nullptr) callIn(component);
}

inline void World::SetEnabledState(Component& component, bool enabled) {
    component._enabledState = enabled;
    if (!enabled) {
        component._ticking = false;
        return;
    }
    if (!component._started && component._type->start == nullptr && !component._type->hasFrameCallIns) {
        component._started = true;
    }
    component._ticking = component._started;
    if (!component._started) QueueStart(component);
}

void World::QueueStart(Component& component) {
    if (component._startQueued || component._started) return;
    component._startQueued = true;
    _startQueue.emplace_back(&component);
}

void World::RunStarts() {
    std::swap(_starting, _startQueue);
    _deadInStartQueue = 0;
    for (const Ref<Component>& ref : _starting) {
        Component* c = ref.Get();
        if (c == nullptr) continue;
        c->_startQueued = false;
        // Disabled before its first frame: queued again when it is next enabled.
        if (!c->_enabledState || c->_started) continue;
        c->_started = true;
        if (c->_type->start != nullptr) c->_type->start(*c);
        if (ref) c->_ticking = c->_enabledState;
    }
    _starting.clear();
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
    const bool state = object._activeSelf && (parent == nullptr || parent->GetObject()._activeInHierarchy);
    if (state == object._activeInHierarchy) return;
    // Flags first for the whole hierarchy, so call-ins see a consistent tree.
    MarkActive(object, state);
    if (object.IsTemplate()) return;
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
    if (!active && ObserversHear(component)) return false;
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
    if (const Transform* parent = object._transform.Parent()) SetSceneRecursive(object, parent->GetObject()._scene);
    RefreshActiveInHierarchy(object);
}

void World::SetSceneRecursive(SceneObject& object, int32_t scene) {
    object._scene = scene;
    for (Transform* child : object._transform.Children()) SetSceneRecursive(child->GetObject(), scene);
}

void World::DontDestroyOnLoad(SceneObject& object) {
    SetSceneRecursive(object._transform.Root().GetObject(), SceneObject::kPersistentScene);
}

// ---- Instantiate ----

void World::BeginCopy() {
    _copyPairs.clear();
    ++_copyNumber;
    _copyCallsIn = false;
}

// Pre-order: a copy's parent exists before it, so its state in the hierarchy is known at once.
SceneObject& World::CopyObject(const SceneObject& source, int32_t scene, Transform* parent) {
    SceneObject& copy = Adopt(*_objects.Emplace(*this, source, scene, TakeSpareLists()));
    copy._activeInHierarchy = copy._activeSelf && (parent == nullptr || parent->GetObject()._activeInHierarchy);
    Transform& to = copy._transform;
    const Transform& from = source._transform;
    if (parent != nullptr) {
        to._parent = parent;
        parent->_children.push_back(&to);
    }
    // Sources are objects of this World: their stores make the copies.
    for (const Component* c : source._components) {
        const ComponentType& type = *c->_type;
        AttachComponent(copy, type, *c->_store)._enabled = c->_enabled;
        _copyCallsIn = _copyCallsIn || type.awake != nullptr || type.onEnable != nullptr;
    }
    source._copyTarget = &copy;
    source._copyNumber = _copyNumber;
    _copyPairs.push_back({&source, &copy});
    // Under a parent inside the source, the copy's root is already one of the source's descendants.
    for (const Transform* child : from._children) {
        if (&child->GetObject() != _copyPairs.front().copy) CopyObject(child->GetObject(), scene, &to);
    }
    return copy;
}

namespace {

void CopyFieldsOf(const SceneObject& source, const SceneObject& copy, const CopyContext& context) {
    const auto from = source.Components();
    const auto to = copy.Components();
    for (std::size_t k = 0; k < from.size(); ++k) from[k]->Type().CopyFields(*to[k], *from[k], context);
}

}  // namespace

// Fields first, for the whole copy; then Awake (and OnEnable) in pre-order.
void World::FinishCopy() {
    const CopyContext context(_copyNumber);
    const bool awaken = !_copyPairs.front().copy->IsTemplate();
    if (!awaken || !_copyCallsIn) {
        for (const CopyPair& pair : _copyPairs) CopyFieldsOf(*pair.source, *pair.copy, context);
        if (!awaken) return;
        // No Awake or OnEnable among the copies: nothing runs that could change them meanwhile.
        for (const CopyPair& pair : _copyPairs) {
            for (Component* c : pair.copy->_components) Awaken(*c);
        }
        return;
    }
    // Awake may destroy copies or instantiate again and reuse the pair buffer: handles first.
    auto handles = _componentLists.Borrow();
    for (const CopyPair& pair : _copyPairs) {
        CopyFieldsOf(*pair.source, *pair.copy, context);
        for (Component* c : pair.copy->_components) handles->emplace_back(c);
    }
    for (const Ref<Component>& ref : *handles) {
        if (Component* c = ref.Get()) Awaken(*c);
    }
}

SceneObject& World::Instantiate(const SceneObject& source, Transform* parent) {
    const int32_t scene = parent != nullptr ? parent->GetObject()._scene : _activeScene;
    BeginCopy();
    SceneObject& copy = CopyObject(source, scene, parent);
    // A root source's local values are its world values already.
    if (parent == nullptr && source._transform._parent != nullptr) {
        copy._transform._localPosition = source._transform.Position();
        copy._transform._localRotation = source._transform.Rotation();
        copy._transform._localScale = source._transform.LossyScale();
    }
    FinishCopy();
    return copy;
}

SceneObject& World::Instantiate(const SceneObject& source, Vector3 position, Quaternion rotation, Transform* parent) {
    const int32_t scene = parent != nullptr ? parent->GetObject()._scene : _activeScene;
    BeginCopy();
    SceneObject& copy = CopyObject(source, scene, parent);
    copy._transform.SetPositionAndRotation(position, rotation);
    FinishCopy();
    return copy;
}

SceneObject& World::CopyAsTemplate(const SceneObject& source, Transform* parent) {
    BeginCopy();
    SceneObject& copy = CopyObject(source, SceneObject::kTemplateScene, parent);
    FinishCopy();
    return copy;
}

void World::InstantiateScene(std::span<SceneObject* const> roots, int32_t scene) {
    if (roots.empty()) return;
    BeginCopy();
    for (SceneObject* root : roots) CopyObject(*root, scene, nullptr);
    FinishCopy();
}

Component& World::Counterpart(const Component& source, SceneObject& copy) {
    const auto& from = source.GetObject()._components;
    const auto index = static_cast<std::size_t>(std::find(from.begin(), from.end(), &source) - from.begin());
    if (index >= copy._components.size()) throw std::logic_error("Instantiate: the copy lost its component");
    return *copy._components[index];
}

// ---- Destruction ----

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
            _delayed[i] = _delayed.back();
            _delayed.pop_back();
        } else {
            ++i;
        }
    }
    while (!_destroyQueue.empty()) {
        std::swap(_destroying, _destroyQueue);
        for (const PendingDestroy& pending : _destroying) {
            if (SceneObject* object = pending.object.Get()) DestroyImmediate(*object);
            if (Component* component = pending.component.Get()) DestroyImmediate(*component);
        }
        _destroying.clear();
    }
}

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
    for (SceneObject* o : objects) {
        for (Component* c : o->_components) components.emplace_back(c);
    }
    for (const Ref<Component>& ref : components) {
        if (Component* c = ref.Get()) {
            Deactivated(*c);
            if (c->_enabledState && ref) {
                c->_enabledState = false;
                c->_ticking = false;
                if (c->_type->onDisable != nullptr) c->_type->onDisable(*c);
            }
        }
    }
    for (const Ref<Component>& ref : components) {
        Component* c = ref.Get();
        if (c != nullptr && c->_awake && c->_type->onDestroy != nullptr) c->_type->onDestroy(*c);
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
    if (!component._object->IsTemplate()) {
        Deactivated(component);
        if (ref && component._enabledState) {
            component._enabledState = false;
            component._ticking = false;
            if (component._type->onDisable != nullptr) component._type->onDisable(component);
        }
        if (ref && component._awake && component._type->onDestroy != nullptr) component._type->onDestroy(component);
    }
    if (ref) ReleaseComponent(component);
}

void World::ReleaseComponent(Component& component) {
    std::erase(component._object->_components, &component);
    FreeComponent(component);
}

void World::FreeComponent(Component& component) {
    // Copies made and destroyed between frames would otherwise pile up in the start queue.
    if (component._startQueued && ++_deadInStartQueue > 64 && _deadInStartQueue * 2 > _startQueue.size()) {
        component._store->Erase(component);
        std::erase_if(_startQueue, [](const Ref<Component>& ref) { return !ref; });
        _deadInStartQueue = 0;
        return;
    }
    component._store->Erase(component);
}

void World::ReleaseObject(SceneObject& object) {
    while (!object._components.empty()) {
        Component& last = *object._components.back();
        object._components.pop_back();
        FreeComponent(last);
    }
    // Children (all of them, or those a call-in left alive) go down with their parent, last first.
    std::vector<Transform*>& children = object._transform._children;
    while (!children.empty()) {
        Transform* child = children.back();
        children.pop_back();
        child->_parent = nullptr;
        ReleaseObject(child->GetObject());
    }
    object._transform.DetachFromParent();
    _spareLists.push_back({std::move(object._components), std::move(object._transform._children)});
    _objects.Erase(&object);
    ++_counters.destroyed;
}

void World::DestroyScene(int32_t scene) {
    std::vector<Ref<SceneObject>> roots;
    _objects.ForEach([&](SceneObject& o) {
        if (o._scene == scene && o._transform.Parent() == nullptr) roots.emplace_back(&o);
    });
    for (const Ref<SceneObject>& root : roots) {
        if (SceneObject* o = root.Get()) DestroyImmediate(*o);
    }
}

// ---- Queries ----

bool World::IsFindable(const SceneObject& object, bool includeInactive) const {
    return !object.IsTemplate() && (includeInactive || object._activeInHierarchy);
}

SceneObject* World::Find(std::string_view name) {
    SceneObject* found = nullptr;
    _objects.ForEach([&](SceneObject& o) {
        if (found == nullptr && o._name == name && IsFindable(o, false)) found = &o;
    });
    return found;
}

std::size_t World::ComponentCount() const {
    std::size_t count = 0;
    for (const auto& store : _stores) count += store ? store->Size() : 0;
    return count;
}

WorldCounters World::TakeCounters() { return std::exchange(_counters, {}); }

void World::AddObserver(LifecycleObserver& observer) {
    _observers.push_back(&observer);
    if (!observer.HearsOnlyRoutineOwners()) ++_observersOfEveryComponent;
}

void World::RemoveObserver(LifecycleObserver& observer) {
    const auto removed = static_cast<int>(std::erase(_observers, &observer));
    if (!observer.HearsOnlyRoutineOwners()) _observersOfEveryComponent -= removed;
}

}  // namespace engine
