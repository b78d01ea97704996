/*
 * Registration is the effect of calling ComponentTypes::Of here; its result is unused.
 */
#include "engine/physics/physics_types.h"

#include "engine/physics/colliders.h"

namespace engine {

void RegisterPhysicsTypes() {
    ComponentTypes::Of<SphereCollider>();
    ComponentTypes::Of<BoxCollider>();
    ComponentTypes::Of<Rigidbody>();
}

}  // namespace engine
