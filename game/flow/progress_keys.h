#pragma once
// The player's level progress in the preference store, kept per game mode: the index of the next
// level template and the number of levels won. The midge game keeps "LevelIndex" and
// "LevelCounter"; the bug game its own pair, so that neither mode moves the other's level. The
// game reads and writes them; the progress commands show and remove them. Beside them each mode
// keeps the largest swarm brought to the finish of each level template, "BestSwarm1" for the
// first ("BugBestSwarm1" in the bug game): a record, not progress, so no command removes it.

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "game/state/game_mode.h"

namespace midges {

struct ProgressKeys {
    std::string_view levelIndex;
    std::string_view levelCounter;
    std::string_view bestSwarm;  // followed by the template's number, from 1

    std::string BestSwarmOf(int32_t levelIndex) const {
        return std::string(bestSwarm) + std::to_string(static_cast<int64_t>(levelIndex) + 1);
    }
};

inline constexpr ProgressKeys kMidgeGameProgress{"LevelIndex", "LevelCounter", "BestSwarm"};
inline constexpr ProgressKeys kBugGameProgress{"BugLevelIndex", "BugLevelCounter", "BugBestSwarm"};
inline constexpr std::array kProgressKeys{kMidgeGameProgress.levelIndex, kMidgeGameProgress.levelCounter,
                                          kBugGameProgress.levelIndex, kBugGameProgress.levelCounter};

constexpr ProgressKeys ProgressKeysOf(GameMode mode) {
    return mode == GameMode::Bugs ? kBugGameProgress : kMidgeGameProgress;
}

}  // namespace midges
