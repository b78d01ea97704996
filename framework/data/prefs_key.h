#pragma once
// The preference keys of the framework and the enumerations that describe a key. A key's text in
// the preference store is its member name; every key that the settings asset describes must be a
// member of PrefsKey under the same name.

#include <array>
#include <charconv>
#include <cstddef>
#include <string>
#include <string_view>
#include <utility>

#include "engine/scene/codecs.h"

namespace tarnel {

enum class PrefsKey {
    MasterVolume = 0,
    MusicVolume = 1,
    // The game's level progress, so that a settings asset may describe these keys too.
    LevelIndex = 2,
    LevelCounter = 3,
};

enum class PrefsDataType { Int = 0, Float = 1, String = 2, Bool = 3, Json = 4 };

enum class PrefsContainerType { Open = 0, Encrypted = 1 };

}  // namespace tarnel

template <>
struct engine::EnumMembers<tarnel::PrefsKey> {
    static constexpr std::array values{
        std::pair{"MasterVolume", tarnel::PrefsKey::MasterVolume},
        std::pair{"MusicVolume", tarnel::PrefsKey::MusicVolume},
        std::pair{"LevelIndex", tarnel::PrefsKey::LevelIndex},
        std::pair{"LevelCounter", tarnel::PrefsKey::LevelCounter},
    };
};

template <>
struct engine::EnumMembers<tarnel::PrefsDataType> {
    static constexpr std::array values{
        std::pair{"Int", tarnel::PrefsDataType::Int},       std::pair{"Float", tarnel::PrefsDataType::Float},
        std::pair{"String", tarnel::PrefsDataType::String}, std::pair{"Bool", tarnel::PrefsDataType::Bool},
        std::pair{"Json", tarnel::PrefsDataType::Json},
    };
};

template <>
struct engine::EnumMembers<tarnel::PrefsContainerType> {
    static constexpr std::array values{
        std::pair{"Open", tarnel::PrefsContainerType::Open},
        std::pair{"Encrypted", tarnel::PrefsContainerType::Encrypted},
    };
};

namespace tarnel {

namespace detail {
// Member names by value; the members of PrefsKey are numbered from 0 without gaps.
inline constexpr auto KeyNames = [] {
    std::array<std::string_view, engine::EnumMembers<PrefsKey>::values.size()> names{};
    for (const auto& [name, member] : engine::EnumMembers<PrefsKey>::values) {
        names.at(static_cast<std::size_t>(member)) = name;
    }
    return names;
}();
}  // namespace detail

// A key's text in the preference store: the member name, or the decimal number of a value that
// names no member ("7"). Made without allocating, since every store operation makes one.
class KeyText {
public:
    explicit KeyText(PrefsKey key);
    std::string_view View() const {
        return _name.empty() ? std::string_view(_digits.data(), _length) : _name;
    }
    operator std::string_view() const { return View(); }  // NOLINT: passed straight to the store
    std::string String() const { return std::string(View()); }

private:
    std::string_view _name;  // static storage
    std::array<char, 12> _digits{};
    std::size_t _length = 0;
};

inline KeyText::KeyText(PrefsKey key) {
    const auto index = static_cast<std::size_t>(key);
    if (index < detail::KeyNames.size()) {
        _name = detail::KeyNames[index];
        return;
    }
    _length = static_cast<std::size_t>(
        std::to_chars(_digits.data(), _digits.data() + _digits.size(), static_cast<int>(key)).ptr -
        _digits.data());
}

}  // namespace tarnel
