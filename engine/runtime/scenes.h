/*
 * Forwards to the current runtime's scene system, or to its world for DontDestroyOnLoad; Current()
 * throws when there is no runtime.
 */
#pragma once
// The running runtime's scenes, for code that holds no world.

#include <memory>
#include <string>
#include <string_view>

#include "engine/runtime/runtime.h"

namespace engine {

class Scenes {
public:
    // The old scene stays until the end of the frame, so the caller's remaining code still runs in
    // it.
    static void LoadScene(std::string_view name) { Runtime::Current().GetScenes().Load(name); }
    static std::shared_ptr<SceneLoadOperation> LoadSceneAsync(std::string_view name) {
        return Runtime::Current().GetScenes().LoadAsync(name);
    }
    static const std::string& ActiveSceneName() { return Runtime::Current().GetScenes().ActiveSceneName(); }
    static void DontDestroyOnLoad(SceneObject& object) { Runtime::Current().GetWorld().DontDestroyOnLoad(object); }
};

}  // namespace engine
