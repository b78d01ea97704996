#pragma once
// The frame event hub: re-broadcasts the frame tick, the late frame tick, the physics tick and
// the debug-drawing pass to code that subscribes, and runs routines for code that has no
// component of its own to run them on.

#include "engine/routines/routine.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/single_instance.h"
#include "framework/utilities/event.h"

namespace tarnel {

class LoopHelpers final : public engine::Component,
                          public engine::SingleInstance<LoopHelpers> {
public:
    static LoopHelpers* Instance() { return SingleInstance::Instance(); }

    EventView<> OnFrameTick() { return EventView(_onFrameTick); }
    EventView<> OnLateFrameTick() { return EventView(_onLateFrameTick); }
    EventView<> OnPhysicsTick() { return EventView(_onPhysicsTick); }
    EventView<> OnDebugDrawEvent() { return EventView(_onDebugDrawEvent); }

    // Runs on the hub's own component; the handle is the engine's.
    engine::RoutineHandle StartRoutine(engine::Routine routine) {
        return engine::Component::StartRoutine(std::move(routine));
    }
    void StopRoutine(engine::RoutineHandle handle) { engine::Component::StopRoutine(handle); }

    void Awake();
    void Update() { _onFrameTick.Invoke(); }
    void LateUpdate() { _onLateFrameTick.Invoke(); }
    void FixedUpdate() { _onPhysicsTick.Invoke(); }
    void OnDestroy();

private:
    Event<> _onFrameTick;
    Event<> _onLateFrameTick;
    Event<> _onPhysicsTick;
    Event<> _onDebugDrawEvent;
    int _debugDrawer = 0;  // the debug-drawing pass's id for this hub, 0 when not registered
};

}  // namespace tarnel
