#include "engine/core/log.h"
#include "engine/runtime/runtime.h"

namespace engine {

RoutineHandle Component::StartRoutine(Routine routine) {
    if (!_object->ActiveInHierarchy()) {
        Log::Error("Routine couldn't be started because the game object '{}' is inactive!", _object->Name());
        return {};
    }
    _startedRoutines = true;
    return Runtime::Current().GetRoutines().Start({Ref<Object>(this), this}, std::move(routine));
}

void Component::StopRoutine(RoutineHandle handle) { Runtime::Current().GetRoutines().Stop(handle); }

void Component::StopAllRoutines() {
    if (_startedRoutines) Runtime::Current().GetRoutines().StopAll(this);
}

}  // namespace engine
