/*
 * Hands both directions of conversion straight to the engine's JSON utility; reading overwrites
 * the caller's object in place, and errors pass through to the caller uncaught.
 */
#include "framework/json/engine_json_client.h"

#include "engine/json/json_utility.h"

namespace tarnel {

std::string EngineJsonClient::SerializeObject(const engine::FieldList& fields, const void* object) const {
    return engine::JsonUtility::ToJson(fields, object);
}

void EngineJsonClient::DeserializeObject(std::string_view json, const engine::FieldList& fields,
                                         void* object) const {
    engine::JsonUtility::FromJsonOverwrite(json, fields, object);
}

}  // namespace tarnel
