#pragma once
// The JSON client on the general JSON library (nlohmann-json) with its default settings: one line
// of compact text with the members sorted by name and floats at double precision
// ("0.30000001192092896" for 0.3f). Reading ignores members that name no field and keeps a field
// missing from the text (data saved by an older version) at its default: empty or malformed text
// raises nlohmann::json exceptions, text that is no object or a value that does not fit its field
// engine::DataError. Writing a value that reading would refuse raises engine::DataError.

#include "framework/json/json_client.h"

namespace tarnel {

class LibraryJsonClient final : public JsonClient {
public:
    std::string SerializeObject(const engine::FieldList& fields, const void* object) const override;
    void DeserializeObject(std::string_view json, const engine::FieldList& fields,
                           void* object) const override;
};

}  // namespace tarnel
