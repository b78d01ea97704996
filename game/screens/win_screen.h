#pragma once
// The win panel's screen: when enabled it plays its burst, fades in the prompt, unfolds the
// banner and pops its title, fades in the optional extra element after 2 s, and listens to
// its button, whose click invokes onContinueClick (bound in the scene data).

#include "engine/core/handle.h"
#include "engine/render/particle_effect.h"
#include "engine/scene/callback_list.h"
#include "engine/scene/component_type.h"
#include "engine/scene/scene_object.h"
#include "engine/ui/button.h"
#include "engine/ui/fade_group.h"
#include "engine/ui/label.h"
#include "engine/ui/rect_transform.h"

namespace midges {

class WinScreen final : public engine::Component {
public:
    static void Describe(engine::TypeBuilder<WinScreen>& type);

    void OnEnable();
    void OnDisable();

    engine::FadeGroup* UnlockLocation() const { return _unlockLocation.Get(); }

    engine::CallbackList onContinueClick;

private:
    void OnContinueButtonClickHandler();

    engine::Ref<engine::ParticleEffect> _winParticle;
    engine::Ref<engine::RectTransform> _winBg;
    engine::Ref<engine::TextLabel> _winText;
    engine::Ref<engine::FadeGroup> _tapToContinueText;
    engine::Ref<engine::Button> _continueButton;
    engine::Ref<engine::FadeGroup> _unlockLocation;
};

}  // namespace midges
