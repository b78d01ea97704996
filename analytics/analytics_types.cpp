/*
 * Registration happens as a side effect of asking ComponentTypes for the type of each analytics
 * component.
 */
#include "analytics/analytics_types.h"

#include "analytics/analytics_manager.h"
#include "analytics/sdk_startup.h"
#include "engine/scene/component_store.h"

namespace midges {

void RegisterAnalyticsTypes() {
    engine::ComponentTypes::Of<AnalyticsManager>();
    engine::ComponentTypes::Of<SdkStartup>();
}

}  // namespace midges
