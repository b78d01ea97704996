#pragma once
// A component: behaviour attached to a scene object. The engine calls the call-ins a type
// defines (component_type.h) in the frame order of the runtime; see world.h for the
// lifecycle rules.

#include <cstdint>
#include <string>
#include <string_view>

#include "engine/core/handle.h"
#include "engine/routines/routine.h"

namespace engine {

class SceneObject;
class Transform;
class ComponentType;
class ComponentStoreBase;
class World;

class Component : public Object {
public:
    SceneObject& GetObject() const { return *_object; }
    Transform& GetTransform() const;
    const ComponentType& Type() const { return *_type; }

    const std::string& Name() const;
    std::string Describe() const override;
    bool CompareTag(std::string_view tag) const;

    bool IsEnabled() const { return _enabled; }
    void SetEnabled(bool enabled);
    // Enabled, and its object active in the hierarchy.
    bool IsActiveAndEnabled() const { return _enabledState; }

    // A component with nothing to do for a while leaves the frame call-ins (Update, LateUpdate,
    // FixedUpdate) and rejoins when it has; both are cheap. The choice holds through disabling
    // and enabling: the call-ins reach a component that is started, enabled, active and asks.
    void SetReceivesUpdates(bool receives);

    template <class T>
    T* GetComponent() const;

    // Starts a routine owned by this component; its first step runs at once. Routines stop
    // when the object is deactivated or destroyed (not when only the component is disabled).
    // On an inactive object, a template or an object of a world other than the runtime's (whose
    // end would stop nothing) nothing starts and an error is logged.
    RoutineHandle StartRoutine(Routine routine);
    void StopRoutine(RoutineHandle handle);
    void StopAllRoutines();
    // Whether this component ever started a routine (so there may be some to stop).
    bool HasStartedRoutines() const { return _startedRoutines; }

private:
    friend class World;
    friend class ComponentStoreBase;
    template <class T>
    friend class ComponentStore;

    uint32_t _slot = 0;  // in its store; first, where it fills the end of Object
    SceneObject* _object = nullptr;
    const ComponentType* _type = nullptr;
    ComponentStoreBase* _store = nullptr;  // of its World: copies and releases need no lookup
    bool _enabled = true;
    bool _awake = false;
    bool _enabledState = false;  // OnEnable ran and no OnDisable since
    bool _started = false;
    bool _startQueued = false;
    bool _receivesUpdates = true;
    bool _destroyQueued = false;
    bool _startedRoutines = false;
};

}  // namespace engine
