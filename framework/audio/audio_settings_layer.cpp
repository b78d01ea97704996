/*
 * Stores each new value before invoking its event, so a subscriber that reads the layer sees the
 * new state.
 */
#include "framework/audio/audio_settings_layer.h"

#include "engine/runtime/tweening.h"

namespace tarnel {

void AudioSettingsLayer::SetVolume(float volume) {
    _volumeTweener.Kill();
    _volume = volume;
    _onVolumeChanged.Invoke(volume);
}

void AudioSettingsLayer::SetMute(bool mute) {
    if (mute == _mute) return;
    _mute = mute;
    _onMute.Invoke(mute);
}

void AudioSettingsLayer::SetPause(bool pause) {
    if (pause == _pause) return;
    _pause = pause;
    _onPause.Invoke(pause);
}

void AudioSettingsLayer::Reset() {
    _volumeTweener.Kill();
    SetVolume(1.0f);
    SetMute(false);
    SetPause(false);
}

engine::Tween AudioSettingsLayer::TweenVolume(float endValue, float duration) {
    _volumeTweener.Kill();
    // The callback holds this layer's address, so the tween must be killed before the layer goes,
    // as the destructor does.
    _volumeTweener = engine::TweenFloat(_volume, endValue, duration,
                                        [this](float volume) { OnVolumeTweenUpdate(volume); });
    return _volumeTweener;
}

// Writes the volume directly because SetVolume would kill the very tween that is calling.
void AudioSettingsLayer::OnVolumeTweenUpdate(float volume) {
    _volume = volume;
    _onVolumeChanged.Invoke(volume);
}

}  // namespace tarnel
