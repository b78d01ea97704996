/*
 * Converts scenes and load results to text through the engine's enum support, and text back to
 * scenes.
 */
#include "framework/scenes/scene_name.h"

#include <stdexcept>

namespace tarnel {

SceneName ParseSceneName(std::string_view name) {
    // Value initialisation gives 0, which is InitScene, so a failed parse has to throw to stay
    // distinct from a real scene.
    SceneName scene{};
    if (!engine::TryParseEnum(name, scene)) {
        throw std::invalid_argument("SceneName has no member named '" + std::string(name) + "'");
    }
    return scene;
}

std::string_view ToString(SceneName scene) {
    return engine::EnumName(scene);
}

std::string_view ToString(LoadSceneResult result) {
    return engine::EnumName(result);
}

}  // namespace tarnel
