#pragma once
// Registers the physics component types by name, so that data files can name them.

namespace engine {

void RegisterPhysicsTypes();

}  // namespace engine
