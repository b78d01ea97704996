#pragma once
// Scene loading. A load replaces the active scene: synchronously at the end of the frame
// in which it was asked for, or asynchronously through a load operation whose progress goes
// 0 -> 0.9 (file read, at the end of the request frame) -> 1 (scene replaced, at the end of
// the next frame), so an asynchronous load takes at least one frame. Objects marked to
// survive scene changes stay. Asking for a scene that does not exist, or whose file does not
// load, raises an error at the request; the file is read then, so the switch cannot fail.
// A later request replaces an earlier one that has not taken effect; the earlier load
// operation then reports done without having loaded anything.

#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>

namespace engine {

class World;
class Assets;
class TraceWriter;

class SceneNotFoundError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

class SceneLoadOperation {
public:
    float Progress() const { return _progress; }
    bool IsDone() const { return _done; }

private:
    friend class SceneSystem;
    float _progress = 0.0f;
    bool _done = false;
};

class SceneSystem {
public:
    // `beforeSwitch` runs as a scene is about to be replaced (a moment when the player's progress
    // must be on disk).
    SceneSystem(World& world, Assets& assets, TraceWriter& trace, std::function<void()> beforeSwitch)
        : _world(world), _assets(assets), _trace(trace), _beforeSwitch(std::move(beforeSwitch)) {}

    void Load(std::string_view name);
    std::shared_ptr<SceneLoadOperation> LoadAsync(std::string_view name);
    // Replaces the active scene at once (start-up).
    void LoadNow(std::string_view name);

    const std::string& ActiveSceneName() const { return _activeName; }
    bool Exists(std::string_view name) const;
    int LoadCount() const { return _loads; }

    // The end-of-frame step: carries out a requested load.
    void EndOfFrame();

private:
    void Prepare(std::string_view name);
    // By value: call-ins of the new scene may ask for the next load, which replaces _pendingName.
    void Switch(std::string name);

    World& _world;
    Assets& _assets;
    TraceWriter& _trace;
    std::function<void()> _beforeSwitch;
    std::string _activeName;
    std::string _pendingName;
    bool _pending = false;
    std::shared_ptr<SceneLoadOperation> _operation;  // of the pending request, if asynchronous
    int32_t _lastScene = 1;
    int _loads = 0;
};

}  // namespace engine
