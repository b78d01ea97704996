/*
 * Keeps type records in registration order, so Find's scan from the front meets the earliest of
 * equal names first.
 */
#include "engine/scene/type_registry.h"

#include <deque>

namespace engine {
namespace {

// A deque, because push_back leaves existing elements in place and the references Add hands out
// stay valid.
std::deque<TypeRecord>& Records() {
    static std::deque<TypeRecord> records;
    return records;
}

}  // namespace

const TypeRecord& Types::Add(std::string_view name, const FieldList& fields, const ComponentType* component) {
    Records().push_back({name, &fields, component});
    return Records().back();
}

const TypeRecord* Types::Find(std::string_view name) {
    for (const TypeRecord& record : Records()) {
        if (record.name == name) return &record;
    }
    return nullptr;
}

}  // namespace engine
