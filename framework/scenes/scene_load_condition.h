#pragma once
// First-scene conditions: the boot's way to choose its first scene by a rule instead of a fixed
// setting. The example condition names a level scene after a level number.

#include <cstdint>
#include <string>

#include "engine/scene/scene_object.h"
#include "framework/scenes/scene_name.h"

namespace tarnel {

class BaseSceneLoadCondition : public engine::Component {
public:
    // std::invalid_argument when the name it builds is no SceneName member.
    virtual SceneName GetSceneName() const = 0;
};

class FirstSceneLoadExampleCondition final : public BaseSceneLoadCondition {
public:
    static void Describe(engine::TypeBuilder<FirstSceneLoadExampleCondition>& type) {
        type.Field("currentLevelInLevelManager", &FirstSceneLoadExampleCondition::currentLevelInLevelManager)
            .Field("sceneNameStartsWith", &FirstSceneLoadExampleCondition::sceneNameStartsWith)
            .Field("offset", &FirstSceneLoadExampleCondition::offset)
            .Field("totalLevelsCount", &FirstSceneLoadExampleCondition::totalLevelsCount);
    }

    // sceneNameStartsWith followed by (level % totalLevelsCount) + offset; the remainder keeps
    // the level's sign, and a total of 0 leaves the level unwrapped.
    std::string BuildSceneName() const;
    SceneName GetSceneName() const override;

    int32_t currentLevelInLevelManager = 0;
    std::string sceneNameStartsWith = "Level_";
    int32_t offset = 0;
    int32_t totalLevelsCount = 10;
};

}  // namespace tarnel
