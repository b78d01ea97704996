#pragma once
// The scene manager: the one way the application changes scenes. It announces the start of a
// change, the progress of an asynchronous load and the end with its result. Created once at boot,
// it survives every scene change.

#include <optional>
#include <string_view>

#include "engine/routines/routine.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/single_instance.h"
#include "framework/scenes/scene_name.h"
#include "framework/utilities/event.h"

namespace engine {
class SceneSystem;
}

namespace tarnel {

class ISceneManager {
public:
    virtual ~ISceneManager() = default;
    // The member named as the engine's active scene; std::invalid_argument when none is.
    virtual SceneName CurrentScene() const = 0;
    virtual EventView<SceneName> OnSceneLoadStartedEvent() = 0;
    virtual EventView<float> OnSceneLoadPercentChangedEvent() = 0;
    virtual EventView<LoadSceneResult, SceneName> OnSceneLoadEndedEvent() = 0;
    virtual void ChangeScene(SceneName sceneName, bool async = true) = 0;
    // Text that names no member raises std::invalid_argument; no event is raised then.
    virtual void ChangeScene(std::string_view sceneName, bool async = true) = 0;
};

// For components that handle the scene manager's events.
class ISceneLoadStartedListener {
public:
    virtual ~ISceneLoadStartedListener() = default;
    virtual void OnSceneLoadStartedHandler(SceneName sceneName) = 0;
};

class ISceneLoadPercentChangedListener {
public:
    virtual ~ISceneLoadPercentChangedListener() = default;
    virtual void OnSceneLoadPercentChangedHandler(float percent) = 0;
};

class ISceneLoadEndedListener {
public:
    virtual ~ISceneLoadEndedListener() = default;
    virtual void OnSceneLoadEndedHandler(LoadSceneResult loadSceneResult, SceneName sceneName) = 0;
};

class SceneManager final : public engine::Component, public ISceneManager,
                           public engine::SingleInstance<SceneManager, ISceneManager> {
public:
    static SceneManager* Instance() { return SingleInstance::Instance(); }

    SceneName CurrentScene() const override;
    EventView<SceneName> OnSceneLoadStartedEvent() override { return EventView(_onSceneLoadStartedEvent); }
    EventView<float> OnSceneLoadPercentChangedEvent() override {
        return EventView(_onSceneLoadPercentChangedEvent);
    }
    EventView<LoadSceneResult, SceneName> OnSceneLoadEndedEvent() override {
        return EventView(_onSceneLoadEndedEvent);
    }

    // Every request after the first asynchronous one first ends that one with Interrupted, even
    // when it has long finished. A failing engine load is logged and ends with Failed; a
    // subscriber's exception is not caught.
    void ChangeScene(SceneName sceneName, bool async = true) override;
    void ChangeScene(std::string_view sceneName, bool async = true) override;

    void Awake();

private:
    engine::SceneSystem& Scenes() const;
    engine::Routine LoadRoutine(SceneName sceneName);
    void RaiseStarted(SceneName sceneName, bool async);
    void RaisePercent(SceneName sceneName, float percent);
    void RaiseEnded(LoadSceneResult result, SceneName sceneName);

    // Set by the first asynchronous change and never cleared.
    std::optional<engine::RoutineHandle> _loadRoutine;
    Event<SceneName> _onSceneLoadStartedEvent;
    Event<float> _onSceneLoadPercentChangedEvent;
    Event<LoadSceneResult, SceneName> _onSceneLoadEndedEvent;
};

}  // namespace tarnel
