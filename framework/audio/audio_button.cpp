#include "framework/audio/audio_button.h"

#include "framework/audio/audio_stream_manager.h"

namespace tarnel {

void AudioButton::OnClick() {
    // As a haptic button without its front end: no audio services, no click sound.
    if (AudioStreamManager::Instance() == nullptr) return;
    if (_buttonStream) AudioStreamExtensions::Stop(_buttonStream.Get());
    auto& stream = static_cast<AudioStream&>(
        AudioStream::Play(_audioClip, {.overrideGroupFlags = OverrideAudioSettingsFlag::Pause}));
    // The click that reloads the scene outlives its button.
    stream.SetOnComplete([button = engine::Ref<AudioButton>(this)] {
        if (AudioButton* alive = button.Get()) alive->_buttonStream = nullptr;
    });
    _buttonStream = &stream;
}

}  // namespace tarnel
