#pragma once
// A toggle for the sound effects (the default group's volume: every sound but the music) or the
// music (the music group's volume). A click switches between 1 and 0 at once, and the choice
// holds in the next run: the audio settings store the music's volume, the game the effects' under
// "SoundVolume", applied when a sound toggle is created. Its label and background show the state.

#include <array>
#include <cstdint>
#include <string_view>

#include "engine/scene/component.h"
#include "engine/scene/component_store.h"
#include "engine/ui/image.h"
#include "engine/ui/label.h"

namespace midges {

enum class SoundToggleKind : uint8_t { Sound, Music };

class SoundToggle final : public engine::Component {
public:
    static void Describe(engine::TypeBuilder<SoundToggle>& type) {
        type.Field("kind", &SoundToggle::kind)
            .Field("_label", &SoundToggle::_label)
            .Field("_background", &SoundToggle::_background);
    }

    static constexpr std::string_view kPreferenceKey = "SoundVolume";

    void Awake();
    void OnEnable() { ShowState(); }
    void OnClick();
    bool IsOn() const;

    SoundToggleKind kind = SoundToggleKind::Sound;

private:
    void ShowState();

    engine::Ref<engine::TextLabel> _label;
    engine::Ref<engine::Image> _background;  // optional
};

}  // namespace midges

template <>
struct engine::EnumMembers<midges::SoundToggleKind> {
    static constexpr std::array values{std::pair{"Sound", midges::SoundToggleKind::Sound},
                                       std::pair{"Music", midges::SoundToggleKind::Music}};
};
