#pragma once
// A start-screen toggle for the sound (the master volume: everything) or the music (the music
// group's volume). A click switches between 1 and 0 at once; the audio settings store both
// volumes, so the choice holds in the next run. Its label and background show the state.

#include <array>
#include <cstdint>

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
