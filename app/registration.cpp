#include "app/registration.h"

#include "analytics/analytics_types.h"
#include "engine/nav/nav_types.h"
#include "engine/physics/physics_types.h"
#include "engine/render/render_types.h"
#include "engine/scene/component_store.h"
#include "engine/ui/ui_types.h"
#include "framework/boot/framework_types.h"
#include "framework/data/register_data_types.h"
#include "game/game_types.h"

namespace midges_app {

// Types register themselves on first use; data files can only name types registered before
// they load, so every layer registers all of its component types here.
void RegisterAllTypes() {
    engine::RegisterUiTypes();
    engine::RegisterRenderTypes();
    engine::RegisterPhysicsTypes();
    engine::RegisterNavTypes();
    tarnel::RegisterDataTypes();
    tarnel::RegisterFrameworkTypes();
    midges::RegisterGameTypes();
    midges::RegisterAnalyticsTypes();
}

}  // namespace midges_app
