#pragma once
// The scenes of the application, named as the engine names them, and the outcomes of a scene
// change. A member's name is the scene's name: converting text that names no member is an error.

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>

#include "engine/scene/codecs.h"

namespace tarnel {

enum class SceneName : int32_t { InitScene = 0, Game = 1, BugGame = 2 };

enum class LoadSceneResult : int32_t { Success = 0, Failed = 1, Interrupted = 2 };

// The member named exactly `name` (case-sensitive); std::invalid_argument when there is none.
SceneName ParseSceneName(std::string_view name);
std::string_view ToString(SceneName scene);
std::string_view ToString(LoadSceneResult result);

}  // namespace tarnel

template <>
struct engine::EnumMembers<tarnel::SceneName> {
    static constexpr std::array values{std::pair{std::string_view("InitScene"), tarnel::SceneName::InitScene},
                                       std::pair{std::string_view("Game"), tarnel::SceneName::Game},
                                       std::pair{std::string_view("BugGame"), tarnel::SceneName::BugGame}};
};

template <>
struct engine::EnumMembers<tarnel::LoadSceneResult> {
    static constexpr std::array values{
        std::pair{std::string_view("Success"), tarnel::LoadSceneResult::Success},
        std::pair{std::string_view("Failed"), tarnel::LoadSceneResult::Failed},
        std::pair{std::string_view("Interrupted"), tarnel::LoadSceneResult::Interrupted}};
};
