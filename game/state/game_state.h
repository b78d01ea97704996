/*
 * Defines the attempt states and HUD panels, with tables that pair each value with its name for
 * the codecs. A new enumerator needs an entry in its table as well.
 */
#pragma once
// The states of one attempt at a level and the HUD's panels.

#include <array>
#include <cstdint>
#include <string_view>
#include <utility>

#include "engine/scene/codecs.h"

namespace midges {

// Midges move only in GamePlay. GameOver covers both outcomes, and IsWin on the controller tells
// them apart.
enum class GameState : int32_t { Start = 0, TapToStart = 1, GamePlay = 2, GameOver = 3, RestartLevel = 4 };

enum class UIPanels : int32_t { TapToStart = 0, WinPanel = 1, LosePanel = 2, GamePanel = 3, StorePanel = 4 };

}  // namespace midges

template <>
struct engine::EnumMembers<midges::GameState> {
    // The names are spelled as string_view so that the array deduces one element type; a bare
    // literal among them would give a const char* pair and break the deduction.
    static constexpr std::array values{
        std::pair{std::string_view("Start"), midges::GameState::Start},
        std::pair{std::string_view("TapToStart"), midges::GameState::TapToStart},
        std::pair{std::string_view("GamePlay"), midges::GameState::GamePlay},
        std::pair{std::string_view("GameOver"), midges::GameState::GameOver},
        std::pair{std::string_view("RestartLevel"), midges::GameState::RestartLevel}};
};

template <>
struct engine::EnumMembers<midges::UIPanels> {
    static constexpr std::array values{
        std::pair{std::string_view("TapToStart"), midges::UIPanels::TapToStart},
        std::pair{std::string_view("WinPanel"), midges::UIPanels::WinPanel},
        std::pair{std::string_view("LosePanel"), midges::UIPanels::LosePanel},
        std::pair{std::string_view("GamePanel"), midges::UIPanels::GamePanel},
        std::pair{std::string_view("StorePanel"), midges::UIPanels::StorePanel}};
};
