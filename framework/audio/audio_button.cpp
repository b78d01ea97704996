#include "framework/audio/audio_button.h"

namespace tarnel {

void AudioButton::OnClick() {
    if (_buttonStream) AudioStreamExtensions::Stop(_buttonStream.Get());
    auto& stream = static_cast<AudioStream&>(AudioStream::Play(_audioClip));
    // The click that reloads the scene outlives its button.
    stream.SetOnComplete([button = engine::Ref<AudioButton>(this)] {
        if (AudioButton* alive = button.Get()) alive->_buttonStream = nullptr;
    });
    _buttonStream = &stream;
}

}  // namespace tarnel
