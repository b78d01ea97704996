/*
 * Both kinds of toggle run the same code on the volume layer that LayerOf picks, and the state is
 * not kept here: IsOn reads it back from the volume each time.
 */
#include "game/audio/sound_toggle.h"

#include "framework/audio/audio_container_extensions.h"
#include "framework/audio/audio_group_manager.h"
#include "framework/audio/audio_settings_manager.h"
#include "game/widgets/toggle_look.h"

namespace midges {
namespace {

tarnel::IAudioSettingsContainer* LayerOf(SoundToggleKind kind) {
    if (kind == SoundToggleKind::Sound) return tarnel::AudioSettingsManager::Instance();
    tarnel::IAudioGroupManager* groups = tarnel::AudioGroupManager::Instance();
    return groups != nullptr ? groups->MusicGroup() : nullptr;
}

}  // namespace

bool SoundToggle::IsOn() const {
    tarnel::IAudioSettingsContainer* layer = LayerOf(kind);
    // Any volume above 0 counts as on, so from 0.3 a click goes to 0 and the next one to 1;
    // without a layer the toggle shows on.
    return layer == nullptr || layer->Settings().Volume() > 0.0f;
}

void SoundToggle::OnClick() {
    tarnel::AudioContainerExtensions::SetVolume(LayerOf(kind), IsOn() ? 0.0f : 1.0f);
    ShowState();
}

void SoundToggle::ShowState() {
    if (engine::TextLabel* label = _label.Get()) {
        const char* what = kind == SoundToggleKind::Sound ? "SOUND" : "MUSIC";
        label->SetText(fmt::format("{} {}", what, IsOn() ? "ON" : "OFF"));
    }
    ShowToggleColour(_background.Get(), IsOn());
}

}  // namespace midges
