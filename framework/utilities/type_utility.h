#pragma once
// Finding the program's types by their short name (without namespace).

#include <string_view>

#include "engine/scene/type_registry.h"

namespace tarnel {

class TypeUtility {
public:
    // The first registered type (a component type or a data struct) named exactly `name`, or
    // nullptr.
    static const engine::TypeRecord* GetTypeByName(std::string_view name) { return engine::Types::Find(name); }
};

}  // namespace tarnel
