/*
 * Switches one of two audio layers between volume 1 and 0 and shows the result. LayerOf picks the
 * layer, IsOn reads the state straight from its volume, and a click changes that volume before
 * ShowState redraws, so no separate flag has to be kept in step.
 */
#include "game/audio/sound_toggle.h"

#include "engine/runtime/preferences.h"
#include "framework/audio/audio_container_extensions.h"
#include "framework/audio/audio_group_manager.h"
#include "framework/audio/audio_settings_manager.h"
#include "game/widgets/toggle_look.h"

namespace midges {
namespace {

tarnel::IAudioSettingsContainer* LayerOf(SoundToggleKind kind) {
    tarnel::IAudioGroupManager* groups = tarnel::AudioGroupManager::Instance();
    if (groups == nullptr) return nullptr;
    return kind == SoundToggleKind::Sound ? groups->DefaultGroup() : groups->MusicGroup();
}

}  // namespace

void SoundToggle::Awake() {
    if (kind != SoundToggleKind::Sound || LayerOf(kind) == nullptr) return;
    // SOUND OFF used to be the master volume at 0, which silenced the music as well: a player who
    // chose it keeps that silence, now in the two layers the toggles name.
    tarnel::IAudioSettingsContainer* master = tarnel::AudioSettingsManager::Instance();
    if (master != nullptr && master->Settings().Volume() <= 0.0f) {
        tarnel::AudioContainerExtensions::SetVolume(master, 1.0f);
        tarnel::AudioContainerExtensions::SetVolume(LayerOf(SoundToggleKind::Music), 0.0f);
        // Stored before the read below: with the master at 0, the master goes to 1, the music to
        // 0, and the effects then read back this 0 instead of the default 1.
        engine::Preferences::SetFloat(kPreferenceKey, 0.0f);
    }
    tarnel::AudioContainerExtensions::SetVolume(LayerOf(kind), engine::Preferences::GetFloat(kPreferenceKey, 1.0f));
}

bool SoundToggle::IsOn() const {
    tarnel::IAudioSettingsContainer* layer = LayerOf(kind);
    // A missing layer counts as on.
    return layer == nullptr || layer->Settings().Volume() > 0.0f;
}

void SoundToggle::OnClick() {
    const float volume = IsOn() ? 0.0f : 1.0f;
    tarnel::AudioContainerExtensions::SetVolume(LayerOf(kind), volume);
    // Without a layer no volume changed, so no choice is stored.
    if (kind == SoundToggleKind::Sound && LayerOf(kind) != nullptr) engine::Preferences::SetFloat(kPreferenceKey, volume);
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
