/*
 * Turns load requests into scene switches. Prepare() checks the name, reads the file and records
 * the request; EndOfFrame() later hands it to Switch(), which replaces the world's active scene.
 * LoadNow() does both at once.
 */
#include "engine/runtime/scene_system.h"

#include "engine/assets/assets.h"
#include "engine/core/trace_writer.h"
#include "engine/scene/world.h"

namespace engine {

bool SceneSystem::Exists(std::string_view name) const { return _assets.SceneExists(name); }

// The steps that can throw come first, so a failed request leaves an earlier pending one
// untouched.
void SceneSystem::Prepare(std::string_view name) {
    if (!Exists(name)) {
        throw SceneNotFoundError("scene '" + std::string(name) + "' does not exist (no " +
                                 Assets::DisplayName("scenes/" + std::string(name) + ".json") + ")");
    }
    _assets.Scene(name);  // reads the file now, so errors reach the caller
    if (_operation) {
        _operation->_done = true;
        _operation.reset();
    }
    _pendingName = name;
    _pending = true;
}

void SceneSystem::Load(std::string_view name) {
    Prepare(name);
    _trace.Emit("scene_load_requested", {{"name", name}, {"async", false}});
}

std::shared_ptr<SceneLoadOperation> SceneSystem::LoadAsync(std::string_view name) {
    Prepare(name);
    // Created after Prepare(), which would otherwise mark it done and drop it.
    _operation = std::make_shared<SceneLoadOperation>();
    _trace.Emit("scene_load_requested", {{"name", name}, {"async", true}});
    return _operation;
}

void SceneSystem::LoadNow(std::string_view name) {
    Prepare(name);
    // Cleared before Switch(), so a load requested by the new scene's call-ins stays pending for
    // EndOfFrame().
    _pending = false;
    Switch(_pendingName);
}

void SceneSystem::EndOfFrame() {
    if (!_pending) return;
    // Asked for in frame 10, an operation goes from 0 to 0.9 at the end of frame 10 and passes
    // this test at the end of frame 11.
    if (_operation && _operation->_progress < 0.9f) {
        _operation->_progress = 0.9f;
        return;
    }
    _pending = false;
    Switch(_pendingName);
    if (_operation) {
        _operation->_progress = 1.0f;
        _operation->_done = true;
        _operation.reset();
    }
}

void SceneSystem::Switch(std::string name) {
    const SceneFile& file = _assets.Scene(name);
    _beforeSwitch();
    _world.DestroyScene(_world.ActiveScene());
    _world.SetActiveScene(++_lastScene);
    // Set before instantiation, so call-ins of the new objects already see the new scene's name.
    _activeName = name;
    ++_loads;
    _world.InstantiateScene(file.roots, _world.ActiveScene());
    _trace.Emit("scene_loaded", {{"name", name}, {"roots", file.roots.size()}});
}

}  // namespace engine
