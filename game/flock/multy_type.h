/*
 * Pairs each gate operation with its name as text for the engine's codecs, so the enum and the
 * table must be kept in step.
 */
#pragma once
// The operation of a gate on the swarm.

#include <array>
#include <cstdint>
#include <string_view>
#include <utility>

#include "engine/scene/codecs.h"

namespace midges {

// BugController::Multy switches on these without a default case, so a new operation needs a case
// there too.
enum class MultyType : int32_t { Plus = 0, Multiple = 1, Minus = 2, Divide = 3 };

}  // namespace midges

template <>
struct engine::EnumMembers<midges::MultyType> {
    static constexpr std::array values{std::pair{std::string_view("Plus"), midges::MultyType::Plus},
                                       std::pair{std::string_view("Multiple"), midges::MultyType::Multiple},
                                       std::pair{std::string_view("Minus"), midges::MultyType::Minus},
                                       std::pair{std::string_view("Divide"), midges::MultyType::Divide}};
};
