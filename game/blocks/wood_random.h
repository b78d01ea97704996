#pragma once
// The difficulty of a wooden block, which fixes the range of its counter.

#include <array>
#include <cstdint>
#include <string_view>
#include <utility>

#include "engine/scene/codecs.h"

namespace midges {

enum class WoodRandom : int32_t { Easy = 0, Medium = 1, Hard = 2, VeryHard = 3 };

}  // namespace midges

template <>
struct engine::EnumMembers<midges::WoodRandom> {
    static constexpr std::array values{std::pair{std::string_view("Easy"), midges::WoodRandom::Easy},
                                       std::pair{std::string_view("Medium"), midges::WoodRandom::Medium},
                                       std::pair{std::string_view("Hard"), midges::WoodRandom::Hard},
                                       std::pair{std::string_view("VeryHard"), midges::WoodRandom::VeryHard}};
};
