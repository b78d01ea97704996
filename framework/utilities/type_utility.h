#pragma once
// Finding the program's types by their short name (without namespace).

#include <string_view>

#include "engine/scene/component_type.h"

namespace tarnel {

class TypeUtility {
public:
    // The first registered component type named exactly `name`, or nullptr.
    static const engine::ComponentType* GetTypeByName(std::string_view name) {
        return engine::ComponentTypes::Find(name);
    }
};

}  // namespace tarnel
