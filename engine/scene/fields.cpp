/*
 * Reads, writes and copies an owner's fields through the list of its declared accessors. Reading
 * is driven by the JSON keys and writing by the declarations. Copying follows a plan, built from a
 * first owner's field offsets, that splits fields into byte runs and individual steps; the plan is
 * shared by later copies until a field is added.
 */
#include "engine/scene/fields.h"

#include <algorithm>

#include "engine/scene/codecs.h"
#include "engine/scene/contexts.h"

namespace engine {

void FieldList::Add(std::string name, std::unique_ptr<FieldAccess> access) {
    _fields.push_back({std::move(name), std::move(access)});
    _copyPlanned = false;
}

const FieldInfo* FieldList::Find(std::string_view name) const {
    for (const FieldInfo& field : _fields) {
        if (field.name == name) return &field;
    }
    return nullptr;
}

// Driven by the keys present, so a field missing from the JSON keeps the value the owner already
// had.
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
    for (const FieldInfo& field : _fields) {
        try {
            object[field.name] = field.access->Write(owner);
        } catch (const DataError& error) {
            // Codecs do not know the field's name, so it is put in front of whatever pointer they
            // reported.
            throw error.Within("/" + field.name);
        }
    }
    return object;
}

// `owner` serves only to measure offsets; its values are not read.
void FieldList::PlanCopy(const void* owner) const {
    _byteRuns.clear();
    _otherCopies.clear();
    for (const FieldInfo& field : _fields) {
        const FieldAccess& access = *field.access;
        const std::size_t offset = access.OffsetIn(owner);
        if (access.Copying() != FieldAccess::CopyKind::Bytes) {
            _otherCopies.push_back({access.Copying(), offset, &access});
        } else if (!_byteRuns.empty() && _byteRuns.back().offset + _byteRuns.back().size == offset) {
            _byteRuns.back().size += access.Size();
        } else {
            _byteRuns.push_back({offset, access.Size()});
        }
    }
    _copyPlanned = true;
}

// Offsets in the plan apply to both objects, so `target` and `source` must have the type the plan
// was measured on.
void FieldList::CopyOthers(void* target, const void* source, const CopyContext& context) const {
    auto* to = static_cast<std::byte*>(target);
    const auto* from = static_cast<const std::byte*>(source);
    for (const OtherCopy& step : _otherCopies) {
        switch (step.kind) {
            case FieldAccess::CopyKind::ObjectRef:
                Codec<Ref<SceneObject>>::Copy(*reinterpret_cast<Ref<SceneObject>*>(to + step.offset),
                                              *reinterpret_cast<const Ref<SceneObject>*>(from + step.offset), context);
                break;
            case FieldAccess::CopyKind::TransformRef:
                Codec<Ref<Transform>>::Copy(*reinterpret_cast<Ref<Transform>*>(to + step.offset),
                                            *reinterpret_cast<const Ref<Transform>*>(from + step.offset), context);
                break;
            case FieldAccess::CopyKind::Bytes:
            case FieldAccess::CopyKind::Codec:
                // Takes the whole owners rather than the offset, because the accessor finds the
                // field through its own member pointer.
                step.access->Copy(target, source, context);
                break;
        }
    }
}

}  // namespace engine
