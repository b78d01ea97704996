#include "app/registration.h"

#include "framework/data/register_data_types.h"

namespace midges_app {

// Types register themselves on first use; data files can only name types registered before
// they load, so every layer registers all of its component types here.
void RegisterAllTypes() { tarnel::RegisterDataTypes(); }

}  // namespace midges_app
