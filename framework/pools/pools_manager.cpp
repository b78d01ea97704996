/*
 * Awake turns the template list into pools keyed by type string, and the other calls pick among
 * them. Get and GetTemplate start from a given type string and raise an error if it is unknown.
 * Return and Remove read the type from the item itself and answer false when no pool matches. The
 * bulk calls pass through the pools in order of registration.
 */
#include "framework/pools/pools_manager.h"

#include <algorithm>
#include <stdexcept>

#include "engine/core/log.h"

namespace tarnel {

void PoolsManager::Awake() {
    if (GetTransform().ChildCount() > 0) {
        // Stops before any pool is built, so Get then raises for every type and Return and Remove
        // give false.
        SetEnabled(false);
        engine::Log::Error("Remove all children from this game object: {}", GetObject().Name());
        return;
    }
    for (const auto& entry : _objectsForPooling) {
        engine::SceneObject* template_ = entry.Get();
        // Empty entries in the list are skipped without a message.
        if (template_ == nullptr) continue;
        const std::string& name = template_->Name();
        // Compared with the registered type strings, as it always has been.
        if (HasPool(name)) {
            engine::Log::Error("GameObject duplicate detected '{}'", name);
            continue;
        }
        Pool& pool = Pool::Create(*template_, _initialCountPerType, "Pool");
        const ITypedElement* typed = template_->GetComponent<ITypedElement>();
        if (typed == nullptr || HasPool(typed->TypeAsString())) {
            engine::Log::Error("No type found on prefab '{}'", name);
            continue;
        }
        // Reached only with a type that no earlier entry holds, so keys are unique and the lookups
        // can stop at their first match.
        _pools.emplace_back(typed->TypeAsString(), &pool);
    }
}

std::vector<std::string> PoolsManager::AvailableTypes() const {
    std::vector<std::string> types;
    types.reserve(_pools.size());
    for (const auto& [type, pool] : _pools) types.push_back(type);
    return types;
}

bool PoolsManager::HasPool(std::string_view typeAsString) const {
    return std::any_of(_pools.begin(), _pools.end(),
                       [&](const auto& entry) { return entry.first == typeAsString; });
}

Pool& PoolsManager::PoolFor(std::string_view typeAsString) const {
    // A linear search, because the pools sit in a vector that keeps the order AvailableTypes
    // reports.
    for (const auto& [type, pool] : _pools) {
        if (type == typeAsString) return *pool;
    }
    throw std::out_of_range("PoolsManager '" + GetObject().Name() + "': no pool registered under the type '" +
                            std::string(typeAsString) + "'");
}

Pool* PoolsManager::PoolOf(const engine::Ref<engine::SceneObject>& item) const {
    const engine::SceneObject* object = item.Get();
    // An empty handle and an object without an ITypedElement both end as nullptr, which Return and
    // Remove turn into false.
    const ITypedElement* typed = object != nullptr ? object->GetComponent<ITypedElement>() : nullptr;
    if (typed == nullptr) return nullptr;
    const std::string type = typed->TypeAsString();
    for (const auto& [key, pool] : _pools) {
        // Empty if the pool itself has been destroyed, so callers treat that like an unknown type.
        if (key == type) return pool.Get();
    }
    return nullptr;
}

engine::SceneObject& PoolsManager::Get(std::string_view typeAsString) {
    return PoolFor(typeAsString).Get();
}

engine::SceneObject* PoolsManager::GetTemplate(std::string_view typeAsString) {
    return PoolFor(typeAsString).Template();
}

bool PoolsManager::Return(const engine::Ref<engine::SceneObject>& item) {
    Pool* pool = PoolOf(item);
    // The type only selects the pool; the pool then checks its own lists. An object of a
    // registered type that was not made by that pool still gives false.
    return pool != nullptr && pool->Return(item);
}

bool PoolsManager::Remove(const engine::Ref<engine::SceneObject>& item) {
    Pool* pool = PoolOf(item);
    return pool != nullptr && pool->Remove(item);
}

void PoolsManager::ReturnAll() {
    for (const auto& [type, pool] : _pools) pool->ReturnAll();
}

void PoolsManager::RemoveAll() {
    for (const auto& [type, pool] : _pools) pool->RemoveAll();
}

}  // namespace tarnel
