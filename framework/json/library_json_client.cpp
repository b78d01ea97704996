/*
 * Converts through a JSON document held in memory: writing dumps the one built from the declared
 * fields, reading parses the whole text before it touches the object.
 */
#include "framework/json/library_json_client.h"

#include "engine/json/json_utility.h"

namespace tarnel {
namespace {

constexpr std::string_view Source = "LibraryJsonClient";

}  // namespace

std::string LibraryJsonClient::SerializeObject(const engine::FieldList& fields, const void* object) const {
    try {
        return fields.WriteObject(object).dump();
    } catch (const engine::DataError& error) {
        // Keeps the place and the problem but names this client as the source, as the read errors
        // do.
        throw engine::DataError(Source, error.Pointer(), error.Problem());
    }
}

void LibraryJsonClient::DeserializeObject(std::string_view json, const engine::FieldList& fields,
                                          void* object) const {
    const engine::Json document = engine::Json::parse(json);
    if (!document.is_object()) throw engine::DataError(Source, "", "expected one JSON object");
    engine::ReadContext context = engine::StandaloneReadContext(std::string(Source));
    // The declared fields drive the loop: with fields a and b, the text {"a":1,"x":2} sets a,
    // leaves b alone and never looks at x. Fields are read one by one, so an error in a later one
    // leaves the earlier ones already overwritten.
    for (const engine::FieldInfo& field : fields.All()) {
        if (const auto member = document.find(field.name); member != document.end()) {
            field.access->Read(object, *member, context, "/" + field.name);
        }
    }
}

}  // namespace tarnel
