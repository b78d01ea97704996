#pragma once
// The lose panel's screen: when enabled it fades in its backdrop and prompt, unfolds the
// banner and pops its title, and listens to its button, whose click invokes onRestartClick
// (bound in the scene data).

#include "engine/core/handle.h"
#include "engine/scene/callback_list.h"
#include "engine/scene/component_type.h"
#include "engine/scene/scene_object.h"
#include "engine/ui/button.h"
#include "engine/ui/fade_group.h"
#include "engine/ui/label.h"
#include "engine/ui/rect_transform.h"

namespace midges {

class LoseScreen final : public engine::Component {
public:
    static void Describe(engine::TypeBuilder<LoseScreen>& type);

    void OnEnable();
    void OnDisable();

    engine::CallbackList onRestartClick;

private:
    void OnRestartButtonClickHandler();

    engine::Ref<engine::RectTransform> _winBg;
    engine::Ref<engine::TextLabel> _winText;
    engine::Ref<engine::FadeGroup> _tapToRestartText;
    engine::Ref<engine::FadeGroup> _bg;
    engine::Ref<engine::Button> _restartButton;
};

}  // namespace midges
