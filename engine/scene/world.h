#pragma once
// The world owns every scene object and component of a runtime and runs their lifecycle:
//
// - Awake runs when a component is added (for instantiated or loaded hierarchies: after the
//   whole hierarchy exists and its references are set, object by object in pre-order,
//   components in order), followed at once by OnEnable if the component is enabled and its
//   object active in the hierarchy.
// - Start runs once, before the component's first Update, in the first frame's start phase
//   after it was enabled for the first time.
// - Update, LateUpdate and FixedUpdate run for started, enabled components of active objects
//   that receive updates (Component::SetReceivesUpdates), in the order of their store's slots.
// - Deactivating an object (or a parent) runs OnDisable of its enabled components, parent
//   first; activating runs OnEnable. Lifecycle observers hear of the deactivation (routines
//   stop).
// - Destroy is deferred to the end of the frame (or after a delay in scaled seconds):
//   OnDisable on the whole hierarchy, then OnDestroy on the whole hierarchy (both pre-order),
//   then the memory is released and every handle to it reads as empty. DestroyImmediate does
//   the same at once. Destroying twice is harmless.

#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/core/maths.h"
#include "engine/core/scratch.h"
#include "engine/core/services.h"
#include "engine/core/slot_array.h"
#include "engine/scene/contexts.h"
#include "engine/scene/scene_object.h"

namespace engine {

// Told of components that stop running: routines, contacts and other per-component state.
class LifecycleObserver {
public:
    virtual ~LifecycleObserver() = default;
    // The component's object was deactivated or is being destroyed, or the component is.
    virtual void OnDeactivated(Component& component) = 0;
    // An observer that keeps state only for components that started routines hears of those
    // alone, so deactivating any other component runs no observer code.
    virtual bool HearsOnlyRoutineOwners() const { return false; }
};

struct WorldCounters {
    int created = 0;
    int destroyed = 0;
};

class World {
public:
    World();
    World(const World&) = delete;
    World& operator=(const World&) = delete;
    ~World();

    // A new, active, empty object at the root of the active scene.
    SceneObject& CreateObject(std::string_view name);
    // A new object outside every scene that never receives call-ins: part of a template.
    SceneObject& CreateTemplateObject(std::string_view name);

    // Copies the hierarchy with every declared field; references into the hierarchy point to
    // the copies, references outside stay. The copy keeps the source's world placement and
    // goes to the root of the active scene unless a parent is given; with a parent the
    // local values are kept (worldPositionStays = false).
    SceneObject& Instantiate(const SceneObject& source, Transform* parent = nullptr);
    SceneObject& Instantiate(const SceneObject& source, Vector3 position, Quaternion rotation,
                             Transform* parent = nullptr);
    template <class T>
        requires std::derived_from<T, Component>
    T& Instantiate(const T& source, Vector3 position, Quaternion rotation, Transform* parent = nullptr) {
        SceneObject& copy = Instantiate(source.GetObject(), position, rotation, parent);
        return static_cast<T&>(Counterpart(source, copy));
    }
    template <class T>
        requires std::derived_from<T, Component>
    T& Instantiate(const T& source, Transform* parent = nullptr) {
        SceneObject& copy = Instantiate(source.GetObject(), parent);
        return static_cast<T&>(Counterpart(source, copy));
    }

    // Copies a hierarchy into template space (no call-ins): templates built from templates.
    SceneObject& CopyAsTemplate(const SceneObject& source, Transform* parent);

    // Copies several roots as one set (references between them are remapped), into a scene.
    void InstantiateScene(std::span<SceneObject* const> roots, int32_t scene);

    void Destroy(SceneObject& object, float delaySeconds = 0.0f);
    void Destroy(Component& component, float delaySeconds = 0.0f);
    void DestroyImmediate(SceneObject& object);
    void DestroyImmediate(Component& component);
    // Destroys at once every root object of a scene (and their hierarchies).
    void DestroyScene(int32_t scene);
    // True while DestroyScene takes `scene` down, so that a call-in can tell a scene going from
    // an object removed in play: the order in which the scene's objects go is not defined.
    bool IsDestroyingScene(int32_t scene) const { return _destroyingScene == scene; }

    // Marks a root object (and its hierarchy) to survive scene changes.
    void DontDestroyOnLoad(SceneObject& object);

    int32_t ActiveScene() const { return _activeScene; }
    void SetActiveScene(int32_t scene) { _activeScene = scene; }

    // Frame phases, run by the runtime.
    void RunStarts();
    void RunUpdates();
    void RunLateUpdates();
    void RunFixedUpdates();
    void FlushDestroyed();
    // Scaled game time now; delayed destruction counts in it.
    void SetTime(float scaledTime) { _now = scaledTime; }

    // Finds: active objects of live scenes only.
    SceneObject* Find(std::string_view name);
    template <class T>
    T* FindObjectOfType(bool includeInactive = false) {
        T* found = nullptr;
        VisitComponents([&](Component& c) {
            if (found == nullptr && dynamic_cast<T*>(&c) != nullptr && IsFindable(c.GetObject(), includeInactive)) {
                found = static_cast<T*>(&c);
            }
        });
        return found;
    }
    template <class T>
    std::vector<T*> FindObjectsOfType(bool includeInactive = false) {
        std::vector<T*> all;
        VisitComponents([&](Component& c) {
            if (T* t = dynamic_cast<T*>(&c); t != nullptr && IsFindable(c.GetObject(), includeInactive)) all.push_back(t);
        });
        return all;
    }

    std::size_t ObjectCount() const { return _objects.Size(); }
    std::size_t ComponentCount() const;
    WorldCounters TakeCounters();

    // What the components of this world reach through it.
    Services& GetServices() { return _services; }

    void AddObserver(LifecycleObserver& observer);
    void RemoveObserver(LifecycleObserver& observer);

    // Used by SceneObject, Component and Transform.
    Component& AddComponent(SceneObject& object, const ComponentType& type);
    void SetActive(SceneObject& object, bool active);
    void SetEnabled(Component& component, bool enabled);
    void OnParentChanged(SceneObject& object);

private:
    struct PendingDestroy {
        Ref<SceneObject> object;
        Ref<Component> component;
        float due = 0.0f;
    };

    ComponentStoreBase& StoreFor(const ComponentType& type) {
        if (type.Id() < _stores.size() && _stores[type.Id()]) return *_stores[type.Id()];
        return MakeStore(type);
    }
    ComponentStoreBase& MakeStore(const ComponentType& type);
    Component& CreateComponent(SceneObject& object, const ComponentType& type);
    Component& AttachComponent(SceneObject& object, const ComponentType& type, ComponentStoreBase& store);
    SceneObject& NewObject(std::string_view name, int32_t scene);
    ObjectLists TakeSpareLists();
    SceneObject& Adopt(SceneObject& object);

    void BeginCopy();
    SceneObject& CopyObject(const SceneObject& source, int32_t scene, Transform* parent);
    void FinishCopy();
    Component& Counterpart(const Component& source, SceneObject& copy);

    void Awaken(Component& component);
    void UpdateEnabledState(Component& component);
    static bool ShouldBeEnabled(const Component& component) {
        return component._awake && component._enabled && component._object->_activeInHierarchy;
    }
    void SetEnabledState(Component& component, bool enabled);
    // One activation or deactivation of a hierarchy: the first component whose switch runs a
    // call-in, and the ones after it.
    struct Switching {
        Component* firstCallIn = nullptr;
        std::optional<ScratchPool<Ref<Component>>::Lease> rest;
    };
    void RefreshActiveInHierarchy(SceneObject& object);
    void MarkActive(SceneObject& object, bool active);
    void SwitchComponents(SceneObject& object, bool active, Switching& walk);
    // Switches a component of an object now `active` in the hierarchy when that runs no code;
    // false, changing nothing, when it would.
    bool SwitchQuietly(Component& component, bool active);
    void SwitchWithCallIns(const Ref<Component>& ref, bool active);
    bool ObserversHear(const Component& component) const {
        return component._startedRoutines || _observersOfEveryComponent > 0;
    }
    void SetSceneRecursive(SceneObject& object, int32_t scene);
    void QueueStart(Component& component);
    void Deactivated(Component& component);
    void Collect(SceneObject& object, std::vector<SceneObject*>& out);
    bool RunsCodeWhenDestroyed(const SceneObject& object) const;
    void DestroyWithCallIns(std::span<SceneObject* const> objects);
    void ReleaseObject(SceneObject& object);
    void ReleaseComponent(Component& component);
    void FreeComponent(Component& component);
    bool IsFindable(const SceneObject& object, bool includeInactive) const;

    template <class F>
    void VisitComponents(F&& visit) {
        for (auto& store : _stores) {
            if (store) store->Visit([](Component& c, void* f) { (*static_cast<F*>(f))(c); }, &visit);
        }
    }

    Services _services;
    SlotArray<SceneObject, 256> _objects;
    std::vector<std::unique_ptr<ComponentStoreBase>> _stores;  // by type id
    std::vector<ComponentStoreBase*> _updateOrder;              // stores in order of first use
    std::vector<Ref<Component>> _startQueue;
    std::size_t _deadInStartQueue = 0;
    std::vector<Ref<Component>> _starting;
    std::vector<PendingDestroy> _delayed;
    std::vector<PendingDestroy> _destroyQueue;
    std::vector<PendingDestroy> _destroying;
    // The copy being made: (source, copy) in pre-order, and whether any Awake or OnEnable will
    // run. No call-in runs while these are filled.
    std::vector<CopiedObject> _copyPairs;
    bool _copyCallsIn = false;
    ScratchPool<SceneObject*> _objectLists;
    ScratchPool<Ref<Component>> _componentLists;
    ScratchPool<Ref<SceneObject>> _objectRefLists;
    std::vector<ObjectLists> _spareLists;
    std::vector<LifecycleObserver*> _observers;
    int _observersOfEveryComponent = 0;
    int32_t _activeScene = 1;
    static constexpr int32_t kNoScene = SceneObject::kTemplateScene - 1;
    int32_t _destroyingScene = kNoScene;
    float _now = 0.0f;
    WorldCounters _counters;
};

}  // namespace engine
