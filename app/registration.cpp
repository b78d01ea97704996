#include "app/registration.h"

#include "engine/render/render_types.h"
#include "engine/ui/ui_types.h"
#include "framework/boot/framework_types.h"
#include "framework/data/register_data_types.h"

namespace midges_app {

// Types register themselves on first use; data files can only name types registered before
// they load, so every layer registers all of its component types here.
void RegisterAllTypes() {
    engine::RegisterUiTypes();
    engine::RegisterRenderTypes();
    tarnel::RegisterDataTypes();
    tarnel::RegisterFrameworkTypes();
}

}  // namespace midges_app
