#pragma once
// Field declarations: each component type and each data struct declares its fields once,
// and that one declaration reads data files, copies values on instantiate (remapping
// references) and writes the engine's JSON form.
//
//     static void Describe(engine::TypeBuilder<Gate>& type) {
//         type.Field("isGrow", &Gate::isGrow).Field("_label", &Gate::_label);
//     }

#include <concepts>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "engine/core/handle.h"

namespace engine {

using Json = nlohmann::json;

class ReadContext;
class CopyContext;
class SceneObject;
class Transform;

template <class T>
struct Codec;  // specialised in codecs.h for every type a field may have

// Type-erased access to one field of an owner whose exact type the declaration knows.
class FieldAccess {
public:
    // How a copy treats the field: plain bytes and handles to objects or transforms are copied
    // by the field list itself, anything else through the field's codec.
    enum class CopyKind : uint8_t { Bytes, ObjectRef, TransformRef, Codec };

    virtual ~FieldAccess() = default;
    virtual void Read(void* owner, const Json& value, ReadContext& context, const std::string& path) const = 0;
    virtual Json Write(const void* owner) const = 0;
    virtual void Copy(void* target, const void* source, const CopyContext& context) const = 0;
    virtual CopyKind Copying() const = 0;
    virtual std::size_t Size() const = 0;
    // Bytes from the start of `owner` to the field.
    virtual std::size_t OffsetIn(const void* owner) const = 0;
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
    // Fields of plain bytes are copied inline, in runs of adjacent fields; the others after.
    void CopyAll(void* target, const void* source, const CopyContext& context) const {
        if (!_copyPlanned) PlanCopy(source);
        auto* to = static_cast<std::byte*>(target);
        const auto* from = static_cast<const std::byte*>(source);
        for (const ByteRun& run : _byteRuns) CopyBytes(to + run.offset, from + run.offset, run.size);
        if (!_otherCopies.empty()) CopyOthers(target, source, context);
    }

private:
    struct ByteRun {
        std::size_t offset;
        std::size_t size;
    };
    struct OtherCopy {
        FieldAccess::CopyKind kind;
        std::size_t offset;
        const FieldAccess* access;
    };
    // Runs of plain fields are a few words long: copied without a library call.
    static void CopyBytes(std::byte* to, const std::byte* from, std::size_t size) {
        for (; size >= 8; size -= 8, to += 8, from += 8) std::memcpy(to, from, 8);
        for (; size >= 4; size -= 4, to += 4, from += 4) std::memcpy(to, from, 4);
        for (; size > 0; --size) *to++ = *from++;
    }
    void PlanCopy(const void* owner) const;
    void CopyOthers(void* target, const void* source, const CopyContext& context) const;

    std::vector<FieldInfo> _fields;
    // Offsets need an owner to measure, so the plan is made at the first copy.
    mutable std::vector<ByteRun> _byteRuns;
    mutable std::vector<OtherCopy> _otherCopies;
    mutable bool _copyPlanned = false;
};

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
    CopyKind Copying() const override {
        if constexpr (std::is_same_v<M, Ref<SceneObject>>) {
            return CopyKind::ObjectRef;
        } else if constexpr (std::is_same_v<M, Ref<Transform>>) {
            return CopyKind::TransformRef;
        } else if constexpr (requires { requires Codec<M>::kCopiesBytes; }) {
            return CopyKind::Bytes;
        } else {
            return CopyKind::Codec;
        }
    }
    std::size_t Size() const override { return sizeof(M); }
    std::size_t OffsetIn(const void* owner) const override {
        const Owner* self = static_cast<const Owner*>(owner);
        return static_cast<std::size_t>(reinterpret_cast<const std::byte*>(&(self->*_member)) -
                                        reinterpret_cast<const std::byte*>(self));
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
