#pragma once
// The boot component of the start-up scene. Once per process it sets the frame-rate target,
// creates the framework services (each on its own object named after its class, kept across scene
// changes) in their fixed order, polls the loadable boot services of the settings asset once per
// frame at the end of the frame until each has loaded, and asks the scene manager for an
// asynchronous change to the first scene. A later boot component removes itself.

#include <optional>
#include <vector>

#include "engine/routines/routine.h"
#include "engine/scene/scene_object.h"
#include "framework/boot/tarnel_settings.h"
#include "framework/scenes/scene_name.h"

namespace tarnel {

class Initializer final : public engine::Component {
public:
    void Awake();

    static constexpr int kTargetFrameRate = 60;

    // The host's choice of first scene (a command line's), over the settings' own; for the
    // runtime's lifetime.
    static void SetFirstScene(SceneName scene);

private:
    static void CreateServices(engine::World& world, const TarnelSettings& settings);
    template <class T>
    static void CreateService(engine::World& world);
    engine::Routine LoadRoutine();
    // Starts a copy of each template; empty entries are skipped.
    std::vector<engine::Ref<ServiceInitializer>> StartBootServices(const TarnelSettings& settings);
    // One polling pass: loaded instances are destroyed as they ask and dropped from the list.
    static void PollBootServices(engine::World& world, std::vector<engine::Ref<ServiceInitializer>>& loading);
    static SceneName ChooseFirstScene(const TarnelSettings& settings);
    static void ResetInitialized() {
        _isInitialized = false;
        _hostFirstScene.reset();
    }

    static inline bool _isInitialized = false;
    static inline std::optional<SceneName> _hostFirstScene;
};

}  // namespace tarnel
