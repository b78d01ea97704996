/*
 * Calls Of for each component type and drops the result, so only the registering effect matters; a
 * new component of these services needs its own line.
 */
#include "framework/data/register_data_types.h"

#include "engine/scene/scene_object.h"
#include "framework/data/data_manager.h"
#include "framework/json/engine_json_client.h"
#include "framework/json/json_manager.h"
#include "framework/json/library_json_client.h"

namespace tarnel {

void RegisterDataTypes() {
    engine::ComponentTypes::Of<JsonClient>();
    engine::ComponentTypes::Of<LibraryJsonClient>();
    engine::ComponentTypes::Of<EngineJsonClient>();
    engine::ComponentTypes::Of<JsonManager>();
    engine::ComponentTypes::Of<DataManager>();
}

}  // namespace tarnel
