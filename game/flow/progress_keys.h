#pragma once
// The player's level progress in the preference store, kept per game mode: the index of the next
// level template and the number of levels won. The midge game keeps "LevelIndex" and
// "LevelCounter"; the bug game its own pair, so that neither mode moves the other's level. The
// game reads and writes them; the progress commands show and remove them.

#include <array>
#include <string_view>

#include "game/state/game_mode.h"

namespace midges {

struct ProgressKeys {
    std::string_view levelIndex;
    std::string_view levelCounter;
};

inline constexpr ProgressKeys kMidgeGameProgress{"LevelIndex", "LevelCounter"};
inline constexpr ProgressKeys kBugGameProgress{"BugLevelIndex", "BugLevelCounter"};
inline constexpr std::array kProgressKeys{kMidgeGameProgress.levelIndex, kMidgeGameProgress.levelCounter,
                                          kBugGameProgress.levelIndex, kBugGameProgress.levelCounter};

constexpr ProgressKeys ProgressKeysOf(GameMode mode) {
    return mode == GameMode::Bugs ? kBugGameProgress : kMidgeGameProgress;
}

}  // namespace midges
