#pragma once
// The preference keys of the framework and the enumerations that describe a key. A key's text in
// the preference store is its member name; every key that the settings asset describes must be a
// member of PrefsKey under the same name.

#include <array>
#include <string>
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

// The member name, or the decimal number of a value that names no member ("7").
std::string KeyText(PrefsKey key);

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
