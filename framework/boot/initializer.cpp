#include "framework/boot/initializer.h"

#include <exception>
#include <memory>
#include <string>

#include "engine/core/log.h"
#include "engine/routines/waits.h"
#include "engine/runtime/runtime.h"
#include "engine/runtime/time.h"
#include "engine/runtime/trace.h"
#include "engine/scene/world.h"
#include "framework/audio/audio_group_manager.h"
#include "framework/audio/audio_settings_manager.h"
#include "framework/audio/audio_stream_manager.h"
#include "framework/data/data_manager.h"
#include "framework/haptics/taptic_manager.h"
#include "framework/input/input_controller.h"
#include "framework/json/json_manager.h"
#include "framework/network/network_manager.h"
#include "framework/scenes/scene_manager.h"
#include "framework/time/loop_helpers.h"
#include "framework/time/time_manager.h"

namespace tarnel {

void Initializer::Awake() {
    engine::Runtime::AtTeardown(&ResetInitialized);
    if (_isInitialized) {
        engine::Trace::Emit("boot_skipped", {{"object", GetObject().Name()}});
        GetObject().SetActive(false);
        GetObject().GetWorld().Destroy(GetObject());
        return;
    }
    const std::shared_ptr<TarnelSettings> settings = TarnelSettings::Instance();
    _isInitialized = true;
    engine::Time::SetTargetFrameRate(kTargetFrameRate);
    CreateServices(GetObject().GetWorld(), *settings);
    StartRoutine(LoadRoutine());
}

void Initializer::SetFirstScene(SceneName scene) {
    // Registered here as well, since a host may choose its scene before any Initializer has woken.
    engine::Runtime::AtTeardown(&ResetInitialized);
    _hostFirstScene = scene;
}

// Each service finishes its own set-up inside AddComponent, so it may use every service above it.
void Initializer::CreateServices(engine::World& world, const TarnelSettings& settings) {
    CreateService<TimeManager>(world);
    CreateService<JsonManager>(world);
    CreateService<DataManager>(world);
    CreateService<SceneManager>(world);
    CreateService<AudioGroupManager>(world);
    CreateService<AudioSettingsManager>(world);
    CreateService<AudioStreamManager>(world);
    if (settings.inputManagerEnabled) CreateService<InputController>(world);
    if (settings.loopHelpersEnabled) CreateService<LoopHelpers>(world);
    if (settings.networkManagerEnabled) CreateService<NetworkManager>(world);
    if (settings.tapticEnabled) CreateService<TapticManager>(world);
}

template <class T>
void Initializer::CreateService(engine::World& world) {
    const std::string name(engine::TypeName<T>());
    world.CreateObject(name).AddComponent<T>();
    engine::Trace::Emit("service_created", {{"name", name}});
}

engine::Routine Initializer::LoadRoutine() {
    const std::shared_ptr<TarnelSettings> settings = TarnelSettings::Instance();
    std::vector<engine::Ref<ServiceInitializer>> loading = StartBootServices(*settings);
    while (!loading.empty()) {
        PollBootServices(GetObject().GetWorld(), loading);
        co_await engine::EndOfFrame();
    }
    SceneName firstScene{};
    try {
        firstScene = ChooseFirstScene(*settings);
    } catch (const std::exception& error) {
        engine::Log::Error("Initializer: the first-scene condition failed, staying in the start-up scene: {}",
                           error.what());
        co_return;
    }
    engine::Trace::Emit("first_scene_requested", {{"scene", ToString(firstScene)}});
    SceneManager::Instance()->ChangeScene(firstScene, true);
}

std::vector<engine::Ref<ServiceInitializer>> Initializer::StartBootServices(const TarnelSettings& settings) {
    std::vector<engine::Ref<ServiceInitializer>> started;
    if (!settings.serviceInitializers) {
        engine::Log::Info(
            "Initializer: the settings list no serviceInitializers; there are no boot services to load");
        return started;
    }
    engine::World& world = GetObject().GetWorld();
    for (const engine::Ref<ServiceInitializer>& entry : *settings.serviceInitializers) {
        if (!entry) continue;
        ServiceInitializer& instance = world.Instantiate(*entry);
        started.emplace_back(&instance);
        engine::Trace::Emit("boot_service_started", {{"name", instance.GetObject().Name()}});
        instance.StartLoad(*this);
    }
    return started;
}

void Initializer::PollBootServices(engine::World& world, std::vector<engine::Ref<ServiceInitializer>>& loading) {
    std::size_t index = 0;
    while (index < loading.size()) {
        ServiceInitializer& service = *loading[index];
        if (!service.IsLoaded()) {
            ++index;
            continue;
        }
        engine::Trace::Emit("boot_service_loaded", {{"name", service.GetObject().Name()}});
        engine::SceneObject& object = service.GetObject();
        const bool destroyObject = service.DestroyObjectInstance();
        if (service.DestroyScriptInstance()) world.Destroy(service);
        if (destroyObject) world.Destroy(object);
        loading.erase(loading.begin() + static_cast<std::ptrdiff_t>(index));
    }
}

SceneName Initializer::ChooseFirstScene(const TarnelSettings& settings) {
    // A host's choice wins over the settings, and the condition is then not asked at all, so it
    // cannot stop the boot.
    if (_hostFirstScene) return *_hostFirstScene;
    if (!settings.firstSceneConditionEnabled) return settings.firstSceneToLoad;
    if (const BaseSceneLoadCondition* condition = settings.firstSceneLoadCondition.Get()) {
        return condition->GetSceneName();
    }
    engine::Log::Warning(
        "Initializer: firstSceneConditionEnabled is set but firstSceneLoadCondition is empty; "
        "loading firstSceneToLoad '{}' instead",
        ToString(settings.firstSceneToLoad));
    return settings.firstSceneToLoad;
}

}  // namespace tarnel
