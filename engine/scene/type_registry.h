#pragma once
// The program's registry of types by short name (without namespace): every component type, and
// every described data struct registered with Types::Of, in the order they registered. Data files
// name component types through ComponentTypes; this registry is for lookups of any kind of type.

#include <string_view>

#include "engine/core/type_name.h"
#include "engine/scene/fields.h"

namespace engine {

class ComponentType;

struct TypeRecord {
    std::string_view name;
    const FieldList* fields;         // the declared fields
    const ComponentType* component;  // empty for a data struct
};

// Process-wide, like the component types.
class Types {
public:
    // Registers the data struct S on first use.
    template <DescribedStruct S>
    static const TypeRecord& Of() {
        static const TypeRecord& record = Add(TypeName<S>(), StructFields<S>(), nullptr);
        return record;
    }

    // The first registered type named exactly `name`, or nullptr. Short names may repeat across
    // namespaces; the earliest registration wins.
    static const TypeRecord* Find(std::string_view name);

private:
    friend class ComponentTypes;
    static const TypeRecord& Add(std::string_view name, const FieldList& fields, const ComponentType* component);
};

}  // namespace engine
