#pragma once
// The two ways to play: the midge swarm (scene "Game") and the bug swarm (scene "BugGame").
// The mode is remembered in the preference store under "GameMode"; the boot's first-scene
// condition opens the remembered one, and the start screen's switch changes it.

#include <array>
#include <cstdint>
#include <string_view>
#include <utility>

#include "engine/scene/codecs.h"
#include "engine/scene/component.h"
#include "engine/scene/component_store.h"
#include "engine/ui/label.h"
#include "framework/scenes/scene_load_condition.h"

namespace midges {

enum class GameMode : int32_t { Midges = 0, Bugs = 1 };

inline constexpr const char* kGameModeKey = "GameMode";

// The stored mode; Midges when none (or an unknown one) is stored.
GameMode StoredGameMode();
tarnel::SceneName SceneOf(GameMode mode);
// The mode whose scene is `sceneName`; Midges for any other scene.
GameMode ModeOfScene(std::string_view sceneName);

// On the start screen: shows the mode of its scene; a click stores the other mode and opens
// its scene.
class GameModeSwitch final : public engine::Component {
public:
    static void Describe(engine::TypeBuilder<GameModeSwitch>& type) {
        type.Field("mode", &GameModeSwitch::mode).Field("_label", &GameModeSwitch::_label);
    }

    void OnEnable();
    void OnClick();

    GameMode mode = GameMode::Midges;

private:
    engine::Ref<engine::TextLabel> _label;
};

// The boot's first scene: the one of the stored mode.
class GameModeCondition final : public tarnel::BaseSceneLoadCondition {
public:
    static void Describe(engine::TypeBuilder<GameModeCondition>&) {}
    tarnel::SceneName GetSceneName() const override { return SceneOf(StoredGameMode()); }
};

}  // namespace midges

template <>
struct engine::EnumMembers<midges::GameMode> {
    static constexpr std::array values{std::pair{"Midges", midges::GameMode::Midges},
                                       std::pair{"Bugs", midges::GameMode::Bugs}};
};
