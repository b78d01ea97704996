#pragma once
// Several pools keyed by a type string, built from a list of templates set in the editor. Each
// template carries a component implementing ITypedElement that names its key.

#include <fmt/format.h>

#include <concepts>
#include <cstdint>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include "engine/scene/codecs.h"
#include "engine/scene/scene_object.h"
#include "framework/pools/pool.h"

namespace tarnel {

class ITypedElement {
public:
    virtual ~ITypedElement() = default;
    virtual std::string TypeAsString() const = 0;
};

class IPoolsManager {
public:
    virtual ~IPoolsManager() = default;
    // The registered type strings, in order of registration.
    virtual std::vector<std::string> AvailableTypes() const = 0;
    // Get and GetTemplate raise std::out_of_range for a type string that has no pool.
    virtual engine::SceneObject& Get(std::string_view typeAsString) = 0;
    template <class T>
    T* Get(std::string_view typeAsString) {
        return Get(typeAsString).GetComponent<T>();
    }
    // The key is the value's own text: an enumeration member's name, a number's digits.
    template <class T, class TType>
    T* Get(const TType& type) {
        return Get<T>(std::string_view(TextOf(type)));
    }
    virtual engine::SceneObject* GetTemplate(std::string_view typeAsString) = 0;
    // The item's pool is the one registered under its ITypedElement's type; false for any failure.
    virtual bool Remove(const engine::Ref<engine::SceneObject>& item) = 0;
    virtual void RemoveAll() = 0;
    virtual bool Return(const engine::Ref<engine::SceneObject>& item) = 0;
    virtual void ReturnAll() = 0;

private:
    template <class TType>
    static std::string TextOf(const TType& value) {
        if constexpr (engine::NamedEnum<TType>) {
            return std::string(engine::EnumName(value));
        } else if constexpr (std::is_enum_v<TType>) {
            return fmt::format("{}", static_cast<std::underlying_type_t<TType>>(value));
        } else if constexpr (std::convertible_to<const TType&, std::string_view>) {
            return std::string(std::string_view(value));
        } else {
            return fmt::format("{}", value);
        }
    }
};

class PoolsManager final : public engine::Component, public IPoolsManager {
public:
    static void Describe(engine::TypeBuilder<PoolsManager>& type) {
        type.Field("_objectsForPooling", &PoolsManager::_objectsForPooling)
            .Field("_initialCountPerType", &PoolsManager::_initialCountPerType);
    }

    std::vector<std::string> AvailableTypes() const override;
    using IPoolsManager::Get;
    engine::SceneObject& Get(std::string_view typeAsString) override;
    engine::SceneObject* GetTemplate(std::string_view typeAsString) override;
    bool Remove(const engine::Ref<engine::SceneObject>& item) override;
    void RemoveAll() override;
    bool Return(const engine::Ref<engine::SceneObject>& item) override;
    void ReturnAll() override;

    // Builds one pool per template. A manager whose object has children disables itself.
    void Awake();

private:
    Pool& PoolFor(std::string_view typeAsString) const;
    Pool* PoolOf(const engine::Ref<engine::SceneObject>& item) const;
    bool HasPool(std::string_view typeAsString) const;

    std::vector<engine::Ref<engine::SceneObject>> _objectsForPooling;
    int32_t _initialCountPerType = 4;
    std::vector<std::pair<std::string, engine::Ref<Pool>>> _pools;  // in order of registration
};

}  // namespace tarnel
