/*
 * Both forms of ChangeScene meet in the one taking a SceneName, which ends an earlier asynchronous
 * request, announces the start and then loads, either at once or through LoadRoutine. Each Raise
 * method writes a trace entry before invoking its event, so the entry precedes whatever
 * subscribers do in response.
 */
#include "framework/scenes/scene_manager.h"

#include <exception>
#include <memory>
#include <string>

#include "engine/core/log.h"
#include "engine/routines/waits.h"
#include "engine/runtime/scene_system.h"
#include "engine/runtime/trace.h"
#include "engine/scene/world.h"

namespace tarnel {

void SceneManager::Awake() {
    Claim({.refuse = engine::ClaimRules::Refuse::WhileAlive, .removal = engine::ClaimRules::Removal::Destroy});
}

engine::SceneSystem& SceneManager::Scenes() const {
    return GetObject().GetWorld().GetServices().Get<engine::SceneSystem>();
}

SceneName SceneManager::CurrentScene() const {
    return ParseSceneName(Scenes().ActiveSceneName());
}

void SceneManager::ChangeScene(std::string_view sceneName, bool async) {
    // Parsing comes first, so a bad name leaves a running load untouched.
    ChangeScene(ParseSceneName(sceneName), async);
}

void SceneManager::ChangeScene(SceneName sceneName, bool async) {
    if (_loadRoutine) {
        StopRoutine(*_loadRoutine);
        RaiseEnded(LoadSceneResult::Interrupted, sceneName);
    }
    RaiseStarted(sceneName, async);
    if (async) {
        // Only this path stores a handle; a synchronous change leaves _loadRoutine as it was.
        _loadRoutine = StartRoutine(LoadRoutine(sceneName));
        return;
    }
    try {
        // The try covers the engine call alone, so an exception from a Success subscriber is not
        // reported as a failed load.
        Scenes().Load(ToString(sceneName));
    } catch (const std::exception& error) {
        engine::Log::Error(error.what());
        RaiseEnded(LoadSceneResult::Failed, sceneName);
        return;
    }
    RaiseEnded(LoadSceneResult::Success, sceneName);
}

engine::Routine SceneManager::LoadRoutine(SceneName sceneName) {
    std::shared_ptr<engine::SceneLoadOperation> operation;
    try {
        operation = Scenes().LoadAsync(ToString(sceneName));
    } catch (const std::exception& error) {
        engine::Log::Error(error.what());
    }
    // Reached with no operation either after an exception or when the engine returned none; both
    // end as Failed.
    if (!operation) {
        RaiseEnded(LoadSceneResult::Failed, sceneName);
        co_return;
    }
    // An operation that is done at the first check raises no percent at all, and no final value is
    // sent after the loop, so the ended event is what marks completion, not a percent of 1.
    while (!operation->IsDone()) {
        RaisePercent(sceneName, operation->Progress());
        co_await engine::NextFrame();
    }
    RaiseEnded(LoadSceneResult::Success, sceneName);
}

void SceneManager::RaiseStarted(SceneName sceneName, bool async) {
    engine::Trace::Emit("scene_change_started", {{"scene", ToString(sceneName)}, {"async", async}});
    _onSceneLoadStartedEvent.Invoke(sceneName);
}

void SceneManager::RaisePercent(SceneName sceneName, float percent) {
    engine::Trace::Emit("scene_load_percent", {{"scene", ToString(sceneName)}, {"percent", percent}});
    _onSceneLoadPercentChangedEvent.Invoke(percent);
}

void SceneManager::RaiseEnded(LoadSceneResult result, SceneName sceneName) {
    engine::Trace::Emit("scene_change_ended", {{"scene", ToString(sceneName)}, {"result", ToString(result)}});
    _onSceneLoadEndedEvent.Invoke(result, sceneName);
}

}  // namespace tarnel
