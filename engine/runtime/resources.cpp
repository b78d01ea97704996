/*
 * Looks the assets up here, which keeps the runtime's header out of the template's.
 */
#include "engine/runtime/resources.h"

#include "engine/runtime/runtime.h"

namespace engine {

Assets& Resources::RunningAssets() {
    return Runtime::Current().GetAssets();
}

}  // namespace engine
