#pragma once
// The running runtime's scenes, for code that holds no world.

#include <memory>
#include <string>
#include <string_view>

#include "engine/runtime/scene_system.h"

namespace engine {

class SceneObject;

class Scenes {
public:
    static void LoadScene(std::string_view name);
    static std::shared_ptr<SceneLoadOperation> LoadSceneAsync(std::string_view name);
    static const std::string& ActiveSceneName();
    static void DontDestroyOnLoad(SceneObject& object);
};

}  // namespace engine
