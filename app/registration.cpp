#include "app/registration.h"

namespace midges_app {

// Types register themselves on first use; the layers' data-only types are added here as
// the layers bring them.
void RegisterAllTypes() {}

}  // namespace midges_app
