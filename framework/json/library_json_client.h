#pragma once
// The JSON client on the general JSON library (nlohmann-json) with its default settings: one line
// of compact text with the members sorted by name and floats at double precision
// ("0.30000001192092896" for 0.3f). Reading ignores members that name no field but needs every
// declared field: empty or malformed text raises nlohmann::json::parse_error, a missing field
// nlohmann::json::out_of_range, a value of the wrong kind engine::DataError.

#include "framework/json/json_client.h"

namespace tarnel {

class LibraryJsonClient final : public JsonClient {
public:
    std::string SerializeObject(const engine::FieldList& fields, const void* object) const override;
    void DeserializeObject(std::string_view json, const engine::FieldList& fields,
                           void* object) const override;
};

}  // namespace tarnel
