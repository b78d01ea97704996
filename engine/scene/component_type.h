#pragma once
// The registry of component types: each type registers under its class name with its field
// declarations, the operations that editor-bound callback lists may name, and the call-ins
// (Awake, OnEnable, Start, Update, ...) it defines. Call-ins are found by name at compile
// time; a type that keeps them private declares `friend struct engine::CallIns;`.

#include <concepts>
#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>
#include <variant>
#include <vector>

#include "engine/core/type_name.h"
#include "engine/scene/fields.h"

namespace engine {

class Component;
class ComponentStoreBase;
class Collider;

// The optional argument of an editor-bound callback.
using Argument = std::variant<std::monostate, bool, int32_t, float, std::string>;
enum class ArgumentKind { None, Bool, Int, Float, String };

struct Operation {
    std::string name;
    ArgumentKind argument = ArgumentKind::None;
    std::function<void(Component&, const Argument&)> invoke;
};

// Detects and invokes call-ins; befriend it to keep call-ins private.
struct CallIns {
    template <class T>
    static constexpr bool HasAwake = requires(T& t) { t.Awake(); };
    template <class T>
    static constexpr bool HasOnEnable = requires(T& t) { t.OnEnable(); };
    template <class T>
    static constexpr bool HasOnDisable = requires(T& t) { t.OnDisable(); };
    template <class T>
    static constexpr bool HasStart = requires(T& t) { t.Start(); };
    // A type whose components update better together (a swarm whose members chase one another)
    // takes its whole pass in one call: `static void UpdateAll(std::span<T* const>)`, the ticking
    // components in slot order.
    template <class T>
    static constexpr bool HasUpdateAll = requires(std::span<T* const> all) { T::UpdateAll(all); };
    template <class T>
    static constexpr bool HasUpdate = requires(T& t) { t.Update(); } || HasUpdateAll<T>;
    template <class T>
    static constexpr bool HasLateUpdate = requires(T& t) { t.LateUpdate(); };
    template <class T>
    static constexpr bool HasFixedUpdate = requires(T& t) { t.FixedUpdate(); };
    template <class T>
    static constexpr bool HasOnDestroy = requires(T& t) { t.OnDestroy(); };
    template <class T>
    static constexpr bool HasOnTriggerEnter = requires(T& t, Collider& c) { t.OnTriggerEnter(c); };
    template <class T>
    static constexpr bool HasOnTriggerExit = requires(T& t, Collider& c) { t.OnTriggerExit(c); };
    template <class T>
    static constexpr bool HasOnClick = requires(T& t) { t.OnClick(); };

    template <class T>
    static void Awake(Component& c) { static_cast<T&>(c).Awake(); }
    template <class T>
    static void OnEnable(Component& c) { static_cast<T&>(c).OnEnable(); }
    template <class T>
    static void OnDisable(Component& c) { static_cast<T&>(c).OnDisable(); }
    template <class T>
    static void Start(Component& c) { static_cast<T&>(c).Start(); }
    template <class T>
    static void Update(T& c) { c.Update(); }
    template <class T>
    static void LateUpdate(T& c) { c.LateUpdate(); }
    template <class T>
    static void FixedUpdate(T& c) { c.FixedUpdate(); }
    template <class T>
    static void OnDestroy(Component& c) { static_cast<T&>(c).OnDestroy(); }
    template <class T>
    static void OnTriggerEnter(Component& c, Collider& other) { static_cast<T&>(c).OnTriggerEnter(other); }
    template <class T>
    static void OnTriggerExit(Component& c, Collider& other) { static_cast<T&>(c).OnTriggerExit(other); }
    template <class T>
    static void OnClick(Component& c) { static_cast<T&>(c).OnClick(); }
};

class ComponentType {
public:
    using Hook = void (*)(Component&);
    using ContactHook = void (*)(Component&, Collider&);

    std::string_view Name() const { return _name; }
    uint32_t Id() const { return _id; }
    bool IsAbstract() const { return _makeStore == nullptr; }
    const FieldList& Fields() const { return _fields; }
    const Operation* FindOperation(std::string_view name) const;
    bool Accepts(Component& component) const { return _accepts(component); }

    // Raw access for the owning layer (World, data files).
    void* Self(Component& c) const { return _self(&c); }
    // Copies every declared field of `source` into `target`, both of this type.
    void CopyFields(Component& target, const Component& source, const CopyContext& context) const {
        _copyFields(_fields, target, source, context);
    }
    std::unique_ptr<ComponentStoreBase> MakeStore() const;

    Hook awake = nullptr;
    Hook onEnable = nullptr;
    Hook onDisable = nullptr;
    Hook start = nullptr;
    Hook onDestroy = nullptr;
    ContactHook onTriggerEnter = nullptr;
    ContactHook onTriggerExit = nullptr;
    Hook onClick = nullptr;
    // Update, LateUpdate or FixedUpdate: a type with none of them and no Start has nothing
    // to wait for before its first frame.
    bool hasFrameCallIns = false;

private:
    friend class ComponentTypes;
    template <class T>
    friend class TypeBuilder;

    std::string _name;
    uint32_t _id = 0;
    FieldList _fields;
    std::vector<Operation> _operations;
    void* (*_self)(Component*) = nullptr;
    void (*_copyFields)(const FieldList&, Component&, const Component&, const CopyContext&) = nullptr;
    bool (*_accepts)(Component&) = nullptr;
    std::unique_ptr<ComponentStoreBase> (*_makeStore)() = nullptr;
};

template <class T>
class TypeBuilder : public FieldBuilder<T> {
public:
    explicit TypeBuilder(ComponentType& type) : FieldBuilder<T>(type._fields), _type(type) {}

    template <class C, class M>
        requires std::derived_from<T, C>
    TypeBuilder& Field(std::string name, M C::*member) {
        FieldBuilder<T>::Field(std::move(name), member);
        return *this;
    }

    // An operation that editor-bound callback lists may name as "Type.Name". It takes no
    // argument or one bool, int32_t, float or string.
    template <class C>
        requires std::derived_from<T, C>
    TypeBuilder& Operation(std::string name, void (C::*method)()) {
        engine::Operation op;
        op.name = std::move(name);
        op.invoke = [method](Component& c, const Argument&) { (static_cast<T&>(c).*method)(); };
        _type._operations.push_back(std::move(op));
        return *this;
    }
    template <class C, class A>
        requires std::derived_from<T, C>
    TypeBuilder& Operation(std::string name, void (C::*method)(A)) {
        using Arg = std::remove_cvref_t<A>;
        engine::Operation op;
        op.name = std::move(name);
        op.argument = KindOf<Arg>();
        op.invoke = [method](Component& c, const Argument& argument) {
            (static_cast<T&>(c).*method)(std::get<Arg>(argument));
        };
        _type._operations.push_back(std::move(op));
        return *this;
    }

private:
    template <class Arg>
    static constexpr ArgumentKind KindOf() {
        if constexpr (std::is_same_v<Arg, bool>) return ArgumentKind::Bool;
        else if constexpr (std::is_same_v<Arg, int32_t>) return ArgumentKind::Int;
        else if constexpr (std::is_same_v<Arg, float>) return ArgumentKind::Float;
        else {
            static_assert(std::is_same_v<Arg, std::string>, "operation arguments are bool, int32_t, float or string");
            return ArgumentKind::String;
        }
    }

    ComponentType& _type;
};

template <class T>
concept DescribedComponent = requires(TypeBuilder<T>& builder) { T::Describe(builder); };

// Process-wide: types are metadata shared by every runtime.
class ComponentTypes {
public:
    // The type of T, registered on first use under its class name. Registering two types
    // with one short name is an error.
    template <class T>
    static const ComponentType& Of() {
        static const ComponentType& type = Register<T>();
        return type;
    }

    static const ComponentType* Find(std::string_view name);
    static std::span<const ComponentType* const> All();
    static const ComponentType* ById(uint32_t id);

private:
    template <class T>
    static const ComponentType& Register();
    static ComponentType& Add(std::string_view name);
};

}  // namespace engine
