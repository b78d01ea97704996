/*
 * Turns field values into and out of JSON and duplicates them between objects through one static
 * interface, Codec<T> with Read, Write and Copy. Lists and described structs recurse into the
 * codecs of what they hold, so nested values take the same three calls. Read carries the JSON
 * pointer of the value down as its path, while Write has no path and a list adds its part as the
 * exception passes outwards. Plain values ignore the CopyContext; lists and structs hand it on to
 * the references inside them.
 */
#pragma once
// How each kind of field value reads from a data file, writes to JSON and copies on
// instantiate. Numbers, text, enumerations (by member name or value), vectors, rotations
// (Euler degrees [x, y, z] or a quaternion [x, y, z, w]), colours ([r, g, b, a] or
// "#RRGGBB[AA]"), weak references, lists and described structs.
//
// Writing refuses what reading would refuse, so that whatever is written reads back: a float
// that is not finite, or an enumeration value that names no member, raises DataError with the
// pointer of the value (and no file: the writer that knows one names it).

#include <array>
#include <cmath>
#include <concepts>
#include <cstdint>
#include <limits>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include "engine/core/handle.h"
#include "engine/core/maths.h"
#include "engine/core/type_name.h"
#include "engine/scene/contexts.h"
#include "engine/scene/fields.h"

namespace engine {

class Transform;

// Specialise with `static constexpr std::array values{std::pair{"Name", E::Name}, ...};`
// to let data files and text conversions use member names.
template <class E>
struct EnumMembers;

// The primary EnumMembers has no definition, so an enumeration without a specialisation simply
// fails this test and is read and written as a bare integer. The specialisation must be visible
// before the first use of the enumeration's codec.
template <class E>
concept NamedEnum = std::is_enum_v<E> && requires { EnumMembers<E>::values; };

// Returns the first name listed for the value, so where two names share one value, the earlier is
// written. An empty result means that no member has this value; the enumeration codec relies on
// that to reject it.
template <NamedEnum E>
constexpr std::string_view EnumName(E value) {
    for (const auto& [name, member] : EnumMembers<E>::values) {
        if (member == value) return name;
    }
    return {};
}

// The match is exact, including case. On a miss the output keeps its former value.
template <NamedEnum E>
constexpr bool TryParseEnum(std::string_view text, E& out) {
    for (const auto& [name, member] : EnumMembers<E>::values) {
        if (name == text) {
            out = member;
            return true;
        }
    }
    return false;
}

namespace codec_detail {
// Marked noreturn because the callers go straight on to use the value as if the check had passed.
[[noreturn]] void Fail(const ReadContext& context, const std::string& path, std::string_view problem);
float ReadNumber(const Json& value, const ReadContext& context, const std::string& path);
// Takes no path, since a Write does not know where its value sits; the list codec adds the index
// while the error passes through it.
[[noreturn]] void FailWrite(std::string_view problem);
Json WriteNumber(float value);
Json WriteNumbers(const float* values, std::size_t count);
// The caller states how many numbers it takes as a range: vectors pass the same count twice, while
// a rotation passes 3 and 4 and then looks at the array's size to tell the two forms apart.
void ReadFloats(const Json& value, float* out, std::size_t minCount, std::size_t maxCount, const ReadContext& context,
                const std::string& path, std::string_view expected);
SceneObject* ReadObject(const Json& value, ReadContext& context, const std::string& path);
Transform* ReadTransform(const Json& value, ReadContext& context, const std::string& path);
// Finds the component on the referenced object that `accepts` (a type test) allows.
Component* ReadComponent(const Json& value, ReadContext& context, const std::string& path,
                         bool (*accepts)(Component&), std::string_view typeName);
Transform* RemapTransform(Transform* source, const CopyContext& context);
Color ReadColor(const Json& value, const ReadContext& context, const std::string& path);
}  // namespace codec_detail

// Base of the codecs whose values hold no reference to remap, so assignment is a full copy.
// Strings use it too, but they are not trivially copyable, so kCopiesBytes is false for them and
// they are assigned one by one.
template <class T>
struct PlainCopy {
    // Copying the bytes is the same as assigning: field lists copy such fields in one block.
    static constexpr bool kCopiesBytes = std::is_trivially_copyable_v<T>;
    static void Copy(T& target, const T& source, const CopyContext&) { target = source; }
};

template <>
struct Codec<bool> : PlainCopy<bool> {
    static void Read(bool& out, const Json& value, ReadContext& context, const std::string& path) {
        if (!value.is_boolean()) codec_detail::Fail(context, path, "expected boolean");
        out = value.get<bool>();
    }
    static Json Write(bool value) { return value; }
};

template <>
struct Codec<int32_t> : PlainCopy<int32_t> {
    static void Read(int32_t& out, const Json& value, ReadContext& context, const std::string& path) {
        if (!value.is_number_integer()) codec_detail::Fail(context, path, "expected integer");
        const auto wide = value.get<int64_t>();
        // The JSON library keeps parsed non-negative integers as unsigned, so an ordinary 5 enters
        // this branch and is accepted by the inner test. Unsigned values need that second look
        // because a huge one such as 18446744073709551615 turns into -1 as int64_t and would seem
        // to fit. A signed -5 skips the branch.
        if (value.is_number_unsigned() || wide < std::numeric_limits<int32_t>::min() ||
            wide > std::numeric_limits<int32_t>::max()) {
            if (value.is_number_unsigned() && value.get<uint64_t>() <= std::numeric_limits<int32_t>::max()) {
                out = static_cast<int32_t>(value.get<uint64_t>());
                return;
            }
            codec_detail::Fail(context, path, "integer out of 32-bit range");
        }
        out = static_cast<int32_t>(wide);
    }
    static Json Write(int32_t value) { return value; }
};

// Port numbers and other small counts.
template <>
struct Codec<uint16_t> : PlainCopy<uint16_t> {
    static void Read(uint16_t& out, const Json& value, ReadContext& context, const std::string& path) {
        if (!value.is_number_integer()) codec_detail::Fail(context, path, "expected integer");
        constexpr uint64_t kMax = std::numeric_limits<uint16_t>::max();
        // Each storage form is compared in its own type: 65535 passes, 65536 fails, and a signed
        // -1 is stopped by the test against zero before the cast to unsigned.
        const bool inRange = value.is_number_unsigned()
                                 ? value.get<uint64_t>() <= kMax
                                 : value.get<int64_t>() >= 0 && static_cast<uint64_t>(value.get<int64_t>()) <= kMax;
        if (!inRange) codec_detail::Fail(context, path, "integer out of range 0..65535");
        out = static_cast<uint16_t>(value.get<uint64_t>());
    }
    static Json Write(uint16_t value) { return value; }
};

template <>
struct Codec<float> : PlainCopy<float> {
    static void Read(float& out, const Json& value, ReadContext& context, const std::string& path) {
        out = codec_detail::ReadNumber(value, context, path);
    }
    static Json Write(float value) { return codec_detail::WriteNumber(value); }
};

template <>
struct Codec<std::string> : PlainCopy<std::string> {
    static void Read(std::string& out, const Json& value, ReadContext& context, const std::string& path) {
        if (!value.is_string()) codec_detail::Fail(context, path, "expected string");
        out = value.get<std::string>();
    }
    static Json Write(const std::string& value) { return value; }
};

// Accepts an integer for every enumeration and a member name for those with EnumMembers. Named
// ones are written by name, so renumbering members leaves such data valid, while renaming them
// does not.
template <class E>
    requires std::is_enum_v<E>
struct Codec<E> : PlainCopy<E> {
    using U = std::underlying_type_t<E>;
    static void Read(E& out, const Json& value, ReadContext& context, const std::string& path) {
        if (value.is_number_integer()) {
            // Checked before the conversion, which would otherwise wrap: with uint8_t underneath,
            // 300 would become 44 and might match a real member.
            const bool fits = value.is_number_unsigned() ? std::in_range<U>(value.get<uint64_t>())
                                                         : std::in_range<U>(value.get<int64_t>());
            if (!fits) {
                codec_detail::Fail(context, path, value.dump() + " is out of the range of " + std::string(TypeName<E>()));
            }
            out = static_cast<E>(value.get<U>());
            if constexpr (NamedEnum<E>) {
                // Fitting the underlying type is not enough for a named enumeration. The value
                // must also be a listed member, so a combination of flags without a name of its
                // own is refused.
                if (EnumName(out).empty()) codec_detail::Fail(context, path, NoMember(out));
            }
            return;
        }
        if constexpr (NamedEnum<E>) {
            if (value.is_string() && TryParseEnum(value.get_ref<const std::string&>(), out)) return;
            codec_detail::Fail(context, path, "expected a member name or integer");
        } else {
            codec_detail::Fail(context, path, "expected integer");
        }
    }
    static Json Write(E value) {
        if constexpr (NamedEnum<E>) {
            const std::string_view name = EnumName(value);
            if (name.empty()) codec_detail::FailWrite(NoMember(value));
            return std::string(name);
        } else {
            return static_cast<U>(value);
        }
    }

private:
    static std::string NoMember(E value) {
        return std::to_string(static_cast<U>(value)) + " is no member of " + std::string(TypeName<E>());
    }
};

template <int N>
struct VectorCodec : PlainCopy<glm::vec<N, float>> {
    using V = glm::vec<N, float>;
    static void Read(V& out, const Json& value, ReadContext& context, const std::string& path) {
        // Indexed by the component count, hence the two empty entries in front: N = 3 picks
        // "expected [x, y, z]".
        static constexpr std::array<std::string_view, 5> expected{"", "", "expected [x, y]", "expected [x, y, z]",
                                                                  "expected [x, y, z, w]"};
        codec_detail::ReadFloats(value, &out[0], N, N, context, path, expected[N]);
    }
    static Json Write(const V& value) { return codec_detail::WriteNumbers(&value[0], N); }
};
template <>
struct Codec<Vector2> : VectorCodec<2> {};
template <>
struct Codec<Vector3> : VectorCodec<3> {};
template <>
struct Codec<Vector4> : VectorCodec<4> {};

template <>
struct Codec<Quaternion> : PlainCopy<Quaternion> {
    static void Read(Quaternion& out, const Json& value, ReadContext& context, const std::string& path) {
        // ReadFloats accepts three or four numbers, and the array's size then decides their
        // meaning: three are Euler degrees, four are quaternion components.
        float v[4] = {0, 0, 0, 1};
        codec_detail::ReadFloats(value, v, 3, 4, context, path, "expected Euler degrees [x, y, z] or [x, y, z, w]");
        if (value.size() == 3) {
            out = EulerRotation({v[0], v[1], v[2]});
            return;
        }
        // The constructor takes w first, whereas the file has it last.
        const Quaternion q(v[3], v[0], v[1], v[2]);
        // A zero quaternion has no direction: normalising it gives NaN.
        if (glm::dot(q, q) == 0.0f) codec_detail::Fail(context, path, "a rotation [x, y, z, w] cannot be all zero");
        // Data need not be of unit length: [0, 0, 0, 2] becomes [0, 0, 0, 1].
        out = glm::normalize(q);
    }
    // Always writes the four-number form, so reading it back involves no Euler conversion.
    static Json Write(const Quaternion& q) {
        const float v[4] = {q.x, q.y, q.z, q.w};
        return codec_detail::WriteNumbers(v, 4);
    }
};

template <>
struct Codec<Color> : PlainCopy<Color> {
    static void Read(Color& out, const Json& value, ReadContext& context, const std::string& path) {
        out = codec_detail::ReadColor(value, context, path);
    }
    static Json Write(const Color& c) {
        const float v[4] = {c.r, c.g, c.b, c.a};
        return codec_detail::WriteNumbers(v, 4);
    }
};

// References do not derive from PlainCopy, because their Copy needs the context. Write gives null
// whatever the reference holds, so a target is not kept in written JSON.
template <>
struct Codec<Ref<SceneObject>> {
    static void Read(Ref<SceneObject>& out, const Json& value, ReadContext& context, const std::string& path);
    static Json Write(const Ref<SceneObject>&) { return nullptr; }
    static void Copy(Ref<SceneObject>& target, const Ref<SceneObject>& source, const CopyContext& context);
};

template <>
struct Codec<Ref<Transform>> {
    static void Read(Ref<Transform>& out, const Json& value, ReadContext& context, const std::string& path);
    static Json Write(const Ref<Transform>&) { return nullptr; }
    static void Copy(Ref<Transform>& target, const Ref<Transform>& source, const CopyContext& context);
};

// The lambda captures nothing and so converts to a plain function pointer, which lets the search
// in ReadComponent stay outside the template. If it finds nothing and returns null, the reference
// is set to null.
template <class T>
    requires std::derived_from<T, Component>
struct Codec<Ref<T>> {
    static void Read(Ref<T>& out, const Json& value, ReadContext& context, const std::string& path) {
        Component* found = codec_detail::ReadComponent(
            value, context, path, [](Component& c) { return dynamic_cast<T*>(&c) != nullptr; }, TypeName<T>());
        out = found != nullptr ? dynamic_cast<T*>(found) : nullptr;
    }
    static Json Write(const Ref<T>&) { return nullptr; }
    static void Copy(Ref<T>& target, const Ref<T>& source, const CopyContext& context) {
        Component* mapped = context.Remap(static_cast<Component*>(source.Get()));
        // The cast is unchecked, so Remap must answer a component of type T with another T.
        target = mapped != nullptr ? static_cast<T*>(mapped) : nullptr;
    }
};

template <class T>
struct Codec<std::vector<T>> {
    static void Read(std::vector<T>& out, const Json& value, ReadContext& context, const std::string& path) {
        if (!value.is_array()) codec_detail::Fail(context, path, "expected array");
        // Clearing first makes every element start from its default value instead of keeping what
        // an earlier read left there.
        out.clear();
        out.resize(value.size());
        for (std::size_t i = 0; i < value.size(); ++i) {
            Codec<T>::Read(out[i], value[i], context, path + "/" + std::to_string(i));
        }
    }
    static Json Write(const std::vector<T>& values) {
        Json array = Json::array();
        for (std::size_t i = 0; i < values.size(); ++i) {
            try {
                array.push_back(Codec<T>::Write(values[i]));
            } catch (const DataError& error) {
                // Builds the pointer from the inside out: a bad number at index 1 of the list at
                // index 0 gains "/1" first, then "/0" in front.
                throw error.Within("/" + std::to_string(i));
            }
        }
        return array;
    }
    static void Copy(std::vector<T>& target, const std::vector<T>& source, const CopyContext& context) {
        target.resize(source.size());
        // Goes through the element codec instead of assigning the whole vector, so references
        // inside the list are remapped too.
        for (std::size_t i = 0; i < source.size(); ++i) Codec<T>::Copy(target[i], source[i], context);
    }
};

// Hands the work to the struct's field list, whose fields may be lists or further structs.
template <DescribedStruct S>
struct Codec<S> {
    static void Read(S& out, const Json& value, ReadContext& context, const std::string& path) {
        if (!value.is_object()) codec_detail::Fail(context, path, "expected object");
        StructFields<S>().ReadObject(&out, value, context, path);
    }
    static Json Write(const S& value) { return StructFields<S>().WriteObject(&value); }
    static void Copy(S& target, const S& source, const CopyContext& context) {
        StructFields<S>().CopyAll(&target, &source, context);
    }
};

}  // namespace engine
