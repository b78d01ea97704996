#pragma once
// Field declarations: each component type and each data struct declares its fields once,
// and that one declaration reads data files, copies values on instantiate (remapping
// references) and writes the engine's JSON form.
//
//     static void Describe(engine::TypeBuilder<Gate>& type) {
//         type.Field("isGrow", &Gate::isGrow).Field("_label", &Gate::_label);
//     }

#include <concepts>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

using Json = nlohmann::json;

class ReadContext;
class CopyContext;

// Type-erased access to one field of an owner whose exact type the declaration knows.
class FieldAccess {
public:
    virtual ~FieldAccess() = default;
    virtual void Read(void* owner, const Json& value, ReadContext& context, const std::string& path) const = 0;
    virtual Json Write(const void* owner) const = 0;
    virtual void Copy(void* target, const void* source, const CopyContext& context) const = 0;
};

struct FieldInfo {
    std::string name;
    std::unique_ptr<FieldAccess> access;
};

class FieldList {
public:
    void Add(std::string name, std::unique_ptr<FieldAccess> access);
    const FieldInfo* Find(std::string_view name) const;
    const std::vector<FieldInfo>& All() const { return _fields; }

    // Reads the members of a JSON object; keys in `reserved` are skipped, any other key that
    // names no field is an error.
    void ReadObject(void* owner, const Json& object, ReadContext& context, const std::string& path,
                    std::initializer_list<std::string_view> reserved = {}) const;
    Json WriteObject(const void* owner) const;
    void CopyAll(void* target, const void* source, const CopyContext& context) const;

private:
    std::vector<FieldInfo> _fields;
};

template <class T>
struct Codec;  // specialised in codecs.h for every type a field may have

template <class Owner, class M>
class MemberField final : public FieldAccess {
public:
    explicit MemberField(M Owner::*member) : _member(member) {}
    void Read(void* owner, const Json& value, ReadContext& context, const std::string& path) const override {
        Codec<M>::Read(static_cast<Owner*>(owner)->*_member, value, context, path);
    }
    Json Write(const void* owner) const override { return Codec<M>::Write(static_cast<const Owner*>(owner)->*_member); }
    void Copy(void* target, const void* source, const CopyContext& context) const override {
        Codec<M>::Copy(static_cast<Owner*>(target)->*_member, static_cast<const Owner*>(source)->*_member, context);
    }

private:
    M Owner::*_member;
};

template <class T>
class FieldBuilder {
public:
    explicit FieldBuilder(FieldList& fields) : _fields(fields) {}

    // Declares a field; members of base classes are accepted, so a base's Describe can be
    // a template that derived types call with their own builder.
    template <class C, class M>
        requires std::derived_from<T, C>
    FieldBuilder& Field(std::string name, M C::*member) {
        M T::*own = member;
        _fields.Add(std::move(name), std::make_unique<MemberField<T, M>>(own));
        return *this;
    }

private:
    FieldList& _fields;
};

// Plain data structs (not components) that declare fields with a static Describe.
template <class S>
concept DescribedStruct = requires(FieldBuilder<S>& builder) { S::Describe(builder); };

template <class S>
const FieldList& StructFields() {
    static const FieldList fields = [] {
        FieldList list;
        FieldBuilder<S> builder(list);
        S::Describe(builder);
        return list;
    }();
    return fields;
}

}  // namespace engine
