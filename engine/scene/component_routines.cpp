#include "engine/core/log.h"
#include "engine/routines/routines.h"
#include "engine/scene/component.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/world.h"

namespace engine {
namespace {

Routines* RoutinesOf(const SceneObject& object) { return object.GetWorld().GetServices().Find<Routines>(); }

}  // namespace

RoutineHandle Component::StartRoutine(Routine routine) {
    // Only a world that lends the routine service also stops routines when an object goes away,
    // and it tells nothing of templates; a routine that outlived its component would read freed
    // memory.
    Routines* routines = RoutinesOf(*_object);
    if (routines == nullptr || _object->IsTemplate()) {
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
    return routines->Start({Ref<Object>(this), this}, std::move(routine));
}

void Component::StopRoutine(RoutineHandle handle) {
    if (Routines* routines = RoutinesOf(*_object)) routines->Stop(handle);
}

void Component::StopAllRoutines() {
    if (!_startedRoutines) return;
    if (Routines* routines = RoutinesOf(*_object)) routines->StopAll(this);
}

}  // namespace engine
