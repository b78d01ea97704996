/*
 * Keeps the process-wide table of component types and answers lookups by name or id. Add gives
 * each type the next index as its id and also enters it in Types; nothing is removed, so ids and
 * addresses stay valid.
 */
#include "engine/scene/component_type.h"

#include <memory>
#include <stdexcept>

#include "engine/scene/component_store.h"
#include "engine/scene/type_registry.h"

namespace engine {
namespace {

// Both lists have the same order. The types are held by pointer so that references handed out
// survive growth of the vector.
struct Registry {
    std::vector<std::unique_ptr<ComponentType>> types;
    std::vector<const ComponentType*> view;
};

// Built on first use, so types may register during static initialisation.
Registry& TheRegistry() {
    static Registry registry;
    return registry;
}

}  // namespace

const Operation* ComponentType::FindOperation(std::string_view name) const {
    for (const Operation& op : _operations) {
        if (op.name == name) return &op;
    }
    return nullptr;
}

// Only for types that are not abstract: the others have no store maker to call.
std::unique_ptr<ComponentStoreBase> ComponentType::MakeStore() const { return _makeStore(); }

ComponentType& ComponentTypes::Add(std::string_view name) {
    Registry& registry = TheRegistry();
    if (Find(name) != nullptr) {
        throw std::logic_error("component type name '" + std::string(name) + "' is registered twice");
    }
    auto type = std::make_unique<ComponentType>();
    type->_name = name;
    type->_id = static_cast<uint32_t>(registry.types.size());
    registry.view.push_back(type.get());
    Types::Add(type->_name, type->_fields, type.get());
    registry.types.push_back(std::move(type));
    return *registry.types.back();
}

const ComponentType* ComponentTypes::Find(std::string_view name) {
    for (const ComponentType* type : TheRegistry().view) {
        if (type->Name() == name) return type;
    }
    return nullptr;
}

// A later registration may reallocate the list and invalidate this span.
std::span<const ComponentType* const> ComponentTypes::All() { return TheRegistry().view; }

const ComponentType* ComponentTypes::ById(uint32_t id) {
    const auto& view = TheRegistry().view;
    return id < view.size() ? view[id] : nullptr;
}

}  // namespace engine
