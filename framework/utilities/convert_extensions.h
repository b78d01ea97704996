#pragma once
// Conversions between bools, integers and enumeration member names.

#include <stdexcept>
#include <string>
#include <string_view>

#include "engine/core/type_name.h"
#include "engine/scene/codecs.h"

namespace tarnel {

class ConvertExtensions {
public:
    static int ToInt(bool val) { return val ? 1 : 0; }
    static bool ToBool(int val) { return val != 0; }

    // The member named exactly `value`; std::invalid_argument naming the text and the type when
    // there is none.
    template <engine::NamedEnum T>
    static T StringToEnum(std::string_view value) {
        T member{};
        if (!engine::TryParseEnum(value, member)) {
            throw std::invalid_argument("'" + std::string(value) + "' is not a member of " +
                                        std::string(engine::TypeName<T>()));
        }
        return member;
    }
};

class EnumExtensions {
public:
    // Every declared member name counts, also names that share a value.
    template <engine::NamedEnum T>
    static int GetEnumElementsCount() {
        return static_cast<int>(engine::EnumMembers<T>::values.size());
    }
    template <engine::NamedEnum T>
    static int GetEnumElementsCount(T enumValue) {
        (void)enumValue;
        return GetEnumElementsCount<T>();
    }
};

}  // namespace tarnel
