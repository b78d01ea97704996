/*
 * Builds a scene name from a level number, then parses it into a SceneName member.
 */
#include "framework/scenes/scene_load_condition.h"

#include <fmt/format.h>

namespace tarnel {

std::string FirstSceneLoadExampleCondition::BuildSceneName() const {
    const int64_t level = currentLevelInLevelManager;
    // Level 13 with a total of 10 and an offset of 1 gives 4; the zero test avoids a division by
    // zero.
    const int64_t wrapped = totalLevelsCount == 0 ? level : level % totalLevelsCount;
    return fmt::format("{}{}", sceneNameStartsWith, wrapped + offset);
}

SceneName FirstSceneLoadExampleCondition::GetSceneName() const {
    return ParseSceneName(BuildSceneName());
}

}  // namespace tarnel
