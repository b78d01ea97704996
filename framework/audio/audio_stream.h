#pragma once
// Audio streams: one sound being played, on an audio source of the same scene object. The source
// always plays with the combination of the stream's own layer L, the master layer M and its
// group's layer G, re-applied whenever any of them changes:
//   volume = L × M × (G unless the Volume flag), mute = L or M or (G unless Mute),
//   pause = L or M or (G unless Pause).
// Streams come from the stream manager's pool (AudioStream::Play, a Builder) and go back to it
// when their sound ends; a caller may also play on a source of its own (CreateFromSource).
//
// A stream completes when, at its frame call-in, it is not paused and its source is not
// playing, or when Stop() is called: its completion callbacks run once, in order, then the list
// is empty. Callbacks added while they run (a callback that plays the stream again) stay for the
// next completion. A callback that raises stops the run and keeps every callback for the next.
//
// A caller that keeps the stream of a pooled sound must drop it when the sound completes: the
// stream is handed out again later.

#include <optional>
#include <string>
#include <vector>

#include "engine/audio/audio_source.h"
#include "engine/core/inplace_function.h"
#include "engine/core/scratch.h"
#include "engine/scene/component.h"
#include "engine/scene/component_store.h"
#include "framework/audio/audio_group.h"
#include "framework/audio/audio_settings_layer.h"

namespace tarnel {

using AudioCompleteCallback = engine::InplaceFunction<void(), 48>;

class IAudioStream : public IAudioSettingsContainer {
public:
    // Empty when the caller set none.
    virtual const std::string& ID() const = 0;
    virtual bool Loop() const = 0;
    virtual const engine::AudioClipRef& Clip() const = 0;
    virtual IAudioGroup* Group() const = 0;
    virtual OverrideAudioSettingsFlag OverrideGroupFlags() const = 0;
};

// The optional arguments of AudioStream::Play; each one left out leaves the stream as it is.
struct AudioPlayOptions {
    engine::AudioSource* source = nullptr;  // none: a pooled stream
    std::optional<float> volume = {};
    IAudioGroup* group = nullptr;
    std::string id = {};
    std::optional<bool> loop = {};
    std::optional<bool> mute = {};
    std::optional<bool> pause = {};
    std::optional<OverrideAudioSettingsFlag> overrideGroupFlags = {};
    AudioCompleteCallback onComplete = {};
};

class AudioStream final : public engine::Component, public IAudioStream {
public:
    static void Describe(engine::TypeBuilder<AudioStream>& type) {
        type.Field("_id", &AudioStream::_id)
            .Field("_source", &AudioStream::_source)
            .Field("_settings", &AudioStream::_settings)
            .Field("_overrideGroupFlags", &AudioStream::_overrideGroupFlags);
    }

    // Configures a stream before it starts. Gives an unplayed stream back when disposed or
    // destroyed.
    class Builder {
    public:
        // A new stream on `source`, not reset.
        explicit Builder(engine::AudioSource& source);
        // `stream`, reset. Raises std::invalid_argument when it is no AudioStream.
        explicit Builder(IAudioStream& stream);
        Builder(Builder&& other) noexcept : _stream(std::exchange(other._stream, nullptr)) {}
        Builder& operator=(Builder&&) = delete;
        ~Builder() { Dispose(); }

        Builder& SetClip(engine::AudioClipRef clip);
        Builder& SetGroup(IAudioGroup* group);
        Builder& SetID(std::string id);
        Builder& SetLoop(bool loop);
        Builder& SetVolume(float volume);
        Builder& SetMute(bool mute);
        Builder& SetPause(bool pause);
        Builder& SetOnComplete(AudioCompleteCallback onComplete);
        Builder& SetOverrideGroupFlags(OverrideAudioSettingsFlag overrideSettingsFlag);
        // Starts the stream (in the default group unless it has one) and hands it out.
        IAudioStream& Play();
        // A pooled stream not yet played goes back to its pool.
        void Dispose();

    private:
        engine::Ref<AudioStream> _stream;
    };

    // Configures and starts a stream in one call.
    static IAudioStream& Play(engine::AudioClipRef clip, AudioPlayOptions options = {});
    static Builder GetBuilder(engine::AudioSource& source);
    // A pooled stream, from the stream manager. Raises std::logic_error when there is none.
    static Builder GetBuilder();
    // Adds a new stream to the source's object, bound to it, with a fresh layer.
    static AudioStream& CreateFromSource(engine::AudioSource& source);

    const std::string& ID() const override { return _id; }
    void SetID(std::string id) { _id = std::move(id); }
    bool Loop() const override { return _source->loop; }
    void SetLoop(bool loop) { _source->loop = loop; }
    const engine::AudioClipRef& Clip() const override { return _source->clip; }
    void SetClip(engine::AudioClipRef clip) { _source->clip = std::move(clip); }
    AudioSettingsLayer& Settings() override { return _settings; }
    engine::AudioSource& Source() const { return *_source; }
    IAudioGroup* Group() const override { return _group; }
    OverrideAudioSettingsFlag OverrideGroupFlags() const override { return _overrideGroupFlags; }
    // Re-applies the combination at once.
    void SetOverrideGroupFlags(OverrideAudioSettingsFlag flags);

    // Starts the source, nothing else.
    void Play() { _source->Play(); }
    // Stops the source and completes at once.
    void Stop();
    void SetOnComplete(AudioCompleteCallback onComplete);

    // Leaves the old group (its list) and joins the new one; does not re-apply the combination.
    void SetGroup(IAudioGroup* group);
    void Reset();

    // One flag test and one query of the source. A stream that is paused, or has no callback to
    // run, has nothing to find: it leaves the frame's updates until it resumes or gets one.
    void Update() {
        if (!_pause && !_source->IsPlaying()) InvokeComplete();
    }
    void OnDisable() { Reset(); }
    void OnDestroy();

    // The combined pause last applied to the source.
    bool IsCombinedPaused() const { return _pause; }

private:
    void SubscribeSettings();
    void UnsubscribeSettings();
    void SubscribeGroup(IAudioGroup& group);
    void InternalUpdate();
    void ApplyVolume();
    void ApplyMute();
    void ApplyPause();
    void OnVolumeChanged(float);
    void OnMute(bool);
    void OnPause(bool);
    void InvokeComplete();
    void RefreshUpdates() { SetReceivesUpdates(!_pause && !_onComplete.empty()); }

    static inline engine::ScratchPool<AudioCompleteCallback> s_running;

    bool _pause = false;
    std::string _id;
    engine::Ref<engine::AudioSource> _source;
    AudioSettingsLayer _settings;
    IAudioGroup* _group = nullptr;
    OverrideAudioSettingsFlag _overrideGroupFlags = OverrideAudioSettingsFlag::None;
    std::vector<AudioCompleteCallback> _onComplete;
    bool _settingsSubscribed = false;
    // Groups whose layer this stream listens to. It stays subscribed after leaving one (the
    // handlers only re-apply the current combination), so a stream that comes and goes from the
    // pool subscribes once per group and playing allocates nothing.
    std::vector<IAudioGroup*> _listenedGroups;
};

// Operations on a stream that may be empty: they log the warning "Stream not found." and do
// nothing else on an empty one.
class AudioStreamExtensions {
public:
    static IAudioStream* SetID(IAudioStream* stream, std::string id);
    static IAudioStream* SetOnComplete(IAudioStream* stream, AudioCompleteCallback onComplete);
    static IAudioStream* SetOverrideGroupFlags(IAudioStream* stream,
                                               OverrideAudioSettingsFlag overrideSettingsFlag);
    static void Stop(IAudioStream* stream);
};

}  // namespace tarnel
