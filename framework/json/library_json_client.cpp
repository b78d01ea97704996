#include "framework/json/library_json_client.h"

#include "engine/json/json_utility.h"

namespace tarnel {

std::string LibraryJsonClient::SerializeObject(const engine::FieldList& fields, const void* object) const {
    return fields.WriteObject(object).dump();
}

void LibraryJsonClient::DeserializeObject(std::string_view json, const engine::FieldList& fields,
                                          void* object) const {
    const engine::Json document = engine::Json::parse(json);
    engine::ReadContext context = engine::StandaloneReadContext("LibraryJsonClient");
    for (const engine::FieldInfo& field : fields.All()) {
        field.access->Read(object, document.at(field.name), context, "/" + field.name);
    }
}

}  // namespace tarnel
