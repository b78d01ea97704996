#pragma once
// The player's level progress in the preference store: the index of the next level template and
// the number of levels won. The game reads and writes them; the progress commands show and remove
// them.

#include <array>
#include <string_view>

namespace midges {

inline constexpr std::string_view kLevelIndexKey = "LevelIndex";
inline constexpr std::string_view kLevelCounterKey = "LevelCounter";
inline constexpr std::array kProgressKeys{kLevelIndexKey, kLevelCounterKey};

}  // namespace midges
