#pragma once
// A button's click sound: each click stops the click sound still playing (its callbacks run)
// and plays the clip on a pooled stream in the default group, heard while the game is paused
// too (the group's pause is overridden), since the pause screen's buttons answer the player.
// Without the audio services (a scene run without the boot) a click plays nothing.

#include "engine/audio/audio_clip.h"
#include "engine/scene/component.h"
#include "engine/scene/component_store.h"
#include "framework/audio/audio_stream.h"

namespace tarnel {

class AudioButton final : public engine::Component {
public:
    static void Describe(engine::TypeBuilder<AudioButton>& type) {
        type.Field("_audioClip", &AudioButton::_audioClip);
    }

    void OnClick();

    // The click sound playing now, or none.
    IAudioStream* ButtonStream() const { return _buttonStream.Get(); }

private:
    engine::AudioClipRef _audioClip;
    engine::Ref<AudioStream> _buttonStream;
};

}  // namespace tarnel
