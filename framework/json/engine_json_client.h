#pragma once
// The JSON client on the engine's own JSON utility: its compact form, fields in declaration order
// and floats in their shortest text; reading ignores unknown members, keeps missing fields at the
// type's defaults, reads empty text as a default object and raises engine::DataError for text
// that is not JSON or does not fit (engine/json/json_utility.h).

#include "framework/json/json_client.h"

namespace tarnel {

class EngineJsonClient final : public JsonClient {
public:
    std::string SerializeObject(const engine::FieldList& fields, const void* object) const override;
    void DeserializeObject(std::string_view json, const engine::FieldList& fields,
                           void* object) const override;
};

}  // namespace tarnel
