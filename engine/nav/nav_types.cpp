/*
 * Passes each navigation component class to ComponentTypes::Of, one call per type.
 */
#include "engine/nav/nav_types.h"

#include "engine/nav/nav_components.h"

namespace engine {

void RegisterNavTypes() {
    ComponentTypes::Of<NavMeshSurface>();
    ComponentTypes::Of<NavMeshObstacle>();
    ComponentTypes::Of<NavMeshAgent>();
}

}  // namespace engine
