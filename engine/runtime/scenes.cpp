/*
 * Static shortcuts that look up the current runtime on every call, so one must exist. Loads go to
 * its scene system, while DontDestroyOnLoad goes to its world.
 */
#include "engine/runtime/scenes.h"

#include "engine/runtime/runtime.h"
#include "engine/scene/world.h"

namespace engine {

void Scenes::LoadScene(std::string_view name) { Runtime::Current().GetScenes().Load(name); }
std::shared_ptr<SceneLoadOperation> Scenes::LoadSceneAsync(std::string_view name) {
    return Runtime::Current().GetScenes().LoadAsync(name);
}
const std::string& Scenes::ActiveSceneName() { return Runtime::Current().GetScenes().ActiveSceneName(); }
void Scenes::DontDestroyOnLoad(SceneObject& object) { Runtime::Current().GetWorld().DontDestroyOnLoad(object); }

}  // namespace engine
