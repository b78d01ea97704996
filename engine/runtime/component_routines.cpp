#include "engine/core/log.h"
#include "engine/runtime/runtime.h"

namespace engine {

RoutineHandle Component::StartRoutine(Routine routine) {
    // Nothing but the runtime's world tells the routine stopper that an object goes away, and it
    // tells nothing of templates; a routine that outlived its component would read freed memory.
    if (&_object->GetWorld() != &Runtime::Current().GetWorld() || _object->IsTemplate()) {
        Log::Error(
            "Routine couldn't be started because the game object '{}' is not in a scene of the running "
            "world!",
            _object->Name());
        return {};
    }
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
