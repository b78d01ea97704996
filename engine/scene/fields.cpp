#include "engine/scene/fields.h"

#include <algorithm>

#include "engine/scene/contexts.h"

namespace engine {

void FieldList::Add(std::string name, std::unique_ptr<FieldAccess> access) {
    _fields.push_back({std::move(name), std::move(access)});
}

const FieldInfo* FieldList::Find(std::string_view name) const {
    for (const FieldInfo& field : _fields) {
        if (field.name == name) return &field;
    }
    return nullptr;
}

void FieldList::ReadObject(void* owner, const Json& object, ReadContext& context, const std::string& path,
                           std::initializer_list<std::string_view> reserved) const {
    for (const auto& [key, value] : object.items()) {
        if (std::find(reserved.begin(), reserved.end(), key) != reserved.end()) continue;
        const FieldInfo* field = Find(key);
        if (field == nullptr) context.Fail(path + "/" + key, "unknown field");
        field->access->Read(owner, value, context, path + "/" + key);
    }
}

Json FieldList::WriteObject(const void* owner) const {
    Json object = Json::object();
    for (const FieldInfo& field : _fields) object[field.name] = field.access->Write(owner);
    return object;
}

void FieldList::CopyAll(void* target, const void* source, const CopyContext& context) const {
    for (const FieldInfo& field : _fields) field.access->Copy(target, source, context);
}

}  // namespace engine
