/*
 * Plays sounds and keeps each source in step with its settings layers. A Builder configures a
 * stream; its Play joins a group, subscribes, starts the source and applies the combination. After
 * that a layer's announcement leads back to one of the three Apply methods, which recompute from
 * the current layers. The combined pause and the callback list together decide whether the stream
 * gets frame updates, so code that changes either must refresh that. Completion, through Update or
 * Stop, runs the callbacks, and for a pooled stream one of them hands it back.
 */
#include "framework/audio/audio_stream.h"

#include <algorithm>
#include <stdexcept>
#include <utility>

#include "engine/core/log.h"
#include "engine/runtime/trace.h"
#include "framework/audio/audio_group_manager.h"
#include "framework/audio/audio_settings_manager.h"
#include "framework/audio/audio_stream_manager.h"
#include "framework/pools/poolable_element.h"

namespace tarnel {
namespace {

// Looked up at each use, not kept, and null while there is no settings manager; the Apply methods
// then leave its part out.
AudioSettingsLayer* MasterLayer() {
    IAudioSettingsManager* master = AudioSettingsManager::Instance();
    return master != nullptr ? &master->Settings() : nullptr;
}

AudioStream& AsAudioStream(IAudioStream& stream) {
    auto* audioStream = dynamic_cast<AudioStream*>(&stream);
    if (audioStream == nullptr)
        throw std::invalid_argument("AudioStream::Builder: the stream is no AudioStream");
    return *audioStream;
}

}  // namespace

// Builder

AudioStream::Builder::Builder(engine::AudioSource& source) : _stream(&CreateFromSource(source)) {}

AudioStream::Builder::Builder(IAudioStream& stream) : _stream(&AsAudioStream(stream)) {
    _stream->Reset();
}

AudioStream::Builder& AudioStream::Builder::SetClip(engine::AudioClipRef clip) {
    _stream->SetClip(std::move(clip));
    return *this;
}
AudioStream::Builder& AudioStream::Builder::SetGroup(IAudioGroup* group) {
    _stream->SetGroup(group);
    return *this;
}
AudioStream::Builder& AudioStream::Builder::SetID(std::string id) {
    _stream->SetID(std::move(id));
    return *this;
}
AudioStream::Builder& AudioStream::Builder::SetLoop(bool loop) {
    _stream->SetLoop(loop);
    return *this;
}
AudioStream::Builder& AudioStream::Builder::SetVolume(float volume) {
    _stream->_settings.SetVolume(volume);
    return *this;
}
AudioStream::Builder& AudioStream::Builder::SetMute(bool mute) {
    _stream->_settings.SetMute(mute);
    return *this;
}
AudioStream::Builder& AudioStream::Builder::SetPause(bool pause) {
    _stream->_settings.SetPause(pause);
    return *this;
}
AudioStream::Builder& AudioStream::Builder::SetOnComplete(AudioCompleteCallback onComplete) {
    _stream->SetOnComplete(std::move(onComplete));
    return *this;
}
AudioStream::Builder& AudioStream::Builder::SetOverrideGroupFlags(
    OverrideAudioSettingsFlag overrideSettingsFlag) {
    _stream->SetOverrideGroupFlags(overrideSettingsFlag);
    return *this;
}

IAudioStream& AudioStream::Builder::Play() {
    AudioStream& stream = *_stream;
    if (stream._group == nullptr) {
        IAudioGroupManager* groups = AudioGroupManager::Instance();
        if (groups == nullptr)
            throw std::logic_error("AudioStream: no AudioGroupManager to give the default group");
        stream.SetGroup(groups->DefaultGroup());
    }
    stream.SubscribeSettings();
    stream._source->Play();
    // Joining a group does not re-apply the settings, so this brings in the group's part. It
    // follows the start, so that a stream set to pause is started and then paused.
    stream.InternalUpdate();
    if (engine::Trace::Enabled()) {
        const engine::AudioClipRef& clip = stream.Clip();
        engine::Trace::Emit("sound_played",
                            {{"clip", clip ? nlohmann::json(clip->Name()) : nlohmann::json(nullptr)},
                             {"group", stream._group->ID()},
                             {"id", stream._id},
                             {"loop", stream.Loop()},
                             {"volume", stream._source->Volume()}});
    }
    // Lets go of the stream, or the Builder's destructor would return it to the pool while it
    // plays.
    _stream = nullptr;
    return stream;
}

// Finds nothing after Play, a move or an earlier Dispose. A stream whose object has no
// PoolableElement stays where it is.
void AudioStream::Builder::Dispose() {
    if (AudioStream* stream = _stream.Get()) {
        if (auto* poolable = stream->GetComponent<PoolableElement>()) poolable->Return();
    }
    _stream = nullptr;
}

// Making and playing

IAudioStream& AudioStream::Play(engine::AudioClipRef clip, AudioPlayOptions options) {
    Builder builder = options.source != nullptr ? GetBuilder(*options.source) : GetBuilder();
    builder.SetClip(std::move(clip));
    if (options.group != nullptr) builder.SetGroup(options.group);
    if (!options.id.empty()) builder.SetID(std::move(options.id));
    if (options.loop) builder.SetLoop(*options.loop);
    if (options.volume) builder.SetVolume(*options.volume);
    if (options.mute) builder.SetMute(*options.mute);
    if (options.pause) builder.SetPause(*options.pause);
    if (options.overrideGroupFlags) builder.SetOverrideGroupFlags(*options.overrideGroupFlags);
    if (options.onComplete) builder.SetOnComplete(std::move(options.onComplete));
    return builder.Play();
}

AudioStream::Builder AudioStream::GetBuilder(engine::AudioSource& source) {
    return Builder(source);
}

AudioStream::Builder AudioStream::GetBuilder() {
    IAudioStreamManager* manager = AudioStreamManager::Instance();
    if (manager == nullptr)
        throw std::logic_error("AudioStream: no AudioStreamManager to hand out a pooled stream");
    return manager->GetStreamBuilder();
}

AudioStream& AudioStream::CreateFromSource(engine::AudioSource& source) {
    AudioStream& stream = source.GetObject().AddComponent<AudioStream>();
    stream._source = &source;
    return stream;
}

// State

void AudioStream::SetOverrideGroupFlags(OverrideAudioSettingsFlag flags) {
    _overrideGroupFlags = flags;
    InternalUpdate();
}

// Appends and replaces nothing. The first callback brings an unpaused stream into the frame
// updates, without which Update would not notice the end of the sound.
void AudioStream::SetOnComplete(AudioCompleteCallback onComplete) {
    _onComplete.push_back(std::move(onComplete));
    RefreshUpdates();
}

// Completes a paused stream too, which Update would not. The source stops before the callbacks
// run, so one that plays the stream again is not cut off.
void AudioStream::Stop() {
    _source->Stop();
    InvokeComplete();
}

// Leaves before it joins, so the old group lets go of the stream first. After null only its own
// layer and the master's count.
void AudioStream::SetGroup(IAudioGroup* group) {
    if (_group != nullptr) _group->Remove(*this);
    _group = group;
    if (group == nullptr) return;
    group->Add(*this);
    SubscribeGroup(*group);
}

void AudioStream::SubscribeGroup(IAudioGroup& group) {
    // Compared by address, so a listed group must outlive its entry. A stream played in Music,
    // then Default, then Music again has two entries: the third join returns here and adds no
    // second set of handlers.
    if (std::find(_listenedGroups.begin(), _listenedGroups.end(), &group) != _listenedGroups.end()) return;
    _listenedGroups.push_back(&group);
    AudioSettingsLayer& layer = group.Settings();
    layer.OnMute().Subscribe({*this, &AudioStream::OnMute});
    layer.OnPause().Subscribe({*this, &AudioStream::OnPause});
    layer.OnVolumeChanged().Subscribe({*this, &AudioStream::OnVolumeChanged});
}

// Its own and the master layer's subscriptions stay through a reset: unsubscribing and
// subscribing again would leave the same one subscription per handler, at the cost of
// allocating on every play of a pooled stream.
void AudioStream::Reset() {
    // The group goes first: the layer's reset below announces volume 1, and the recomputation this
    // sets off must no longer count the old group.
    SetGroup(nullptr);
    _pause = false;
    _id.clear();
    _settings.Reset();
    _onComplete.clear();
    if (_source) {
        _source->loop = false;
        _source->clip = nullptr;
    }
    _overrideGroupFlags = OverrideAudioSettingsFlag::None;
    SubscribeSettings();
    // Clearing the flags announces nothing, so the defaults are applied here once more. With the
    // callbacks gone, this also takes a stream that has a source out of the frame updates.
    InternalUpdate();
}

void AudioStream::OnDestroy() {
    UnsubscribeSettings();
    // A destroyed stream must not stay findable in its group.
    SetGroup(nullptr);
    // Covers each group joined so far: leaving one keeps its subscription, so undoing the current
    // group's alone would not be enough.
    for (IAudioGroup* group : _listenedGroups) {
        AudioSettingsLayer& layer = group->Settings();
        layer.OnMute().Unsubscribe({*this, &AudioStream::OnMute});
        layer.OnPause().Unsubscribe({*this, &AudioStream::OnPause});
        layer.OnVolumeChanged().Unsubscribe({*this, &AudioStream::OnVolumeChanged});
    }
    _listenedGroups.clear();
}

// One flag stands for both layers, so neither is subscribed until the master layer exists. Reset
// and Builder::Play each try again, and the flag prevents a second set of handlers.
void AudioStream::SubscribeSettings() {
    AudioSettingsLayer* master = MasterLayer();
    if (_settingsSubscribed || master == nullptr) return;
    _settingsSubscribed = true;
    for (AudioSettingsLayer* layer : {&_settings, master}) {
        layer->OnMute().Subscribe({*this, &AudioStream::OnMute});
        layer->OnPause().Subscribe({*this, &AudioStream::OnPause});
        layer->OnVolumeChanged().Subscribe({*this, &AudioStream::OnVolumeChanged});
    }
}

void AudioStream::UnsubscribeSettings() {
    if (!_settingsSubscribed) return;
    _settingsSubscribed = false;
    AudioSettingsLayer* master = MasterLayer();
    for (AudioSettingsLayer* layer : {&_settings, master}) {
        if (layer == nullptr) continue;
        layer->OnMute().Unsubscribe({*this, &AudioStream::OnMute});
        layer->OnPause().Unsubscribe({*this, &AudioStream::OnPause});
        layer->OnVolumeChanged().Unsubscribe({*this, &AudioStream::OnVolumeChanged});
    }
}

// The combination

void AudioStream::InternalUpdate() {
    ApplyVolume();
    ApplyMute();
    ApplyPause();
}

// With own volume 0.5, master 0.8 and group 0.5 the source gets 0.2; with the Volume flag the
// group's factor is left out and it gets 0.4.
void AudioStream::ApplyVolume() {
    if (!_source) return;
    float volume = _settings.Volume();
    if (const AudioSettingsLayer* master = MasterLayer()) volume *= master->Volume();
    if (_group != nullptr && !HasFlag(_overrideGroupFlags, OverrideAudioSettingsFlag::Volume)) {
        volume *= _group->Settings().Volume();
    }
    _source->SetVolume(volume);
}

// The flag shuts out the group's mute alone: Volume | Mute is 3, and 3 & 2 is not 0, so a muted
// group is ignored while a muted master still counts.
void AudioStream::ApplyMute() {
    if (!_source) return;
    const AudioSettingsLayer* master = MasterLayer();
    _source->SetMute(_settings.Mute() || (master != nullptr && master->Mute()) ||
                     (_group != nullptr && !HasFlag(_overrideGroupFlags, OverrideAudioSettingsFlag::Mute) &&
                      _group->Settings().Mute()));
}

void AudioStream::ApplyPause() {
    if (!_source) return;
    const AudioSettingsLayer* master = MasterLayer();
    // Stored before RefreshUpdates, which reads it. Update needs it as well: a source that is not
    // playing counts as finished only while this is false.
    _pause = _settings.Pause() || (master != nullptr && master->Pause()) ||
             (_group != nullptr && !HasFlag(_overrideGroupFlags, OverrideAudioSettingsFlag::Pause) &&
              _group->Settings().Pause());
    RefreshUpdates();
    if (_pause) {
        _source->Pause();
    } else {
        _source->UnPause();
    }
}

// The argument is one layer's volume, not the product, so it is ignored. Comparing the applied
// volume before and after keeps writes without effect out of the trace, such as those of a group
// the stream has left.
void AudioStream::OnVolumeChanged(float) {
    const float before = _source ? _source->Volume() : 0.0f;
    ApplyVolume();
    // A stream going back to the pool resets its layer: that is no change anyone hears.
    if (!_source || _source->Volume() == before || !_source->IsPlaying() || !engine::Trace::Enabled()) return;
    const engine::AudioClipRef& clip = Clip();
    engine::Trace::Emit("sound_volume", {{"clip", clip ? nlohmann::json(clip->Name()) : nlohmann::json(nullptr)},
                                         {"group", _group != nullptr ? nlohmann::json(_group->ID()) : nlohmann::json(nullptr)},
                                         {"id", _id},
                                         {"volume", _source->Volume()}});
}
void AudioStream::OnMute(bool) {
    ApplyMute();
}
void AudioStream::OnPause(bool) {
    ApplyPause();
}

void AudioStream::InvokeComplete() {
    if (_onComplete.empty()) {
        RefreshUpdates();  // a stream made on a source may come here before any reset
        return;
    }
    auto running = s_running.Borrow();
    // Moves the list out before any callback runs. If the first of two callbacks resets the stream
    // and plays it again with a new one, the second still runs, and the new one waits in
    // _onComplete.
    running->swap(_onComplete);
    // A callback may destroy the stream; one that plays it again leaves it callbacks to run.
    const engine::Ref<AudioStream> alive = this;
    try {
        for (AudioCompleteCallback& callback : *running) {
            if (callback) callback();
        }
    } catch (...) {
        // A callback destroyed the stream: no member may be touched any more, and the error just
        // goes on.
        if (!alive) throw;
        // Every callback stays for the next completion, before any added meanwhile.
        running->insert(running->end(), std::make_move_iterator(_onComplete.begin()),
                        std::make_move_iterator(_onComplete.end()));
        // If A ran and added C, and B then raised, the list is now A, B, C, so A will run again.
        // The refresh keeps an unpaused stream in the frame updates, where an Update that finds
        // the source not playing tries again.
        _onComplete.swap(*running);
        RefreshUpdates();
        throw;
    }
    if (alive) RefreshUpdates();
}

// Extensions

namespace {

// Null gives the warning and null; a stream of another class raises std::invalid_argument from
// AsAudioStream.
AudioStream* Found(IAudioStream* stream) {
    if (stream == nullptr) {
        engine::Log::Warning("Stream not found.");
        return nullptr;
    }
    return &AsAudioStream(*stream);
}

}  // namespace

IAudioStream* AudioStreamExtensions::SetID(IAudioStream* stream, std::string id) {
    if (AudioStream* found = Found(stream)) found->SetID(std::move(id));
    return stream;
}

// With a null stream the callback is dropped unrun. The argument is returned as given, null
// included, so calls can be nested.
IAudioStream* AudioStreamExtensions::SetOnComplete(IAudioStream* stream, AudioCompleteCallback onComplete) {
    if (AudioStream* found = Found(stream)) found->SetOnComplete(std::move(onComplete));
    return stream;
}

IAudioStream* AudioStreamExtensions::SetOverrideGroupFlags(IAudioStream* stream,
                                                           OverrideAudioSettingsFlag overrideSettingsFlag) {
    if (AudioStream* found = Found(stream)) found->SetOverrideGroupFlags(overrideSettingsFlag);
    return stream;
}

void AudioStreamExtensions::Stop(IAudioStream* stream) {
    if (AudioStream* found = Found(stream)) found->Stop();
}

}  // namespace tarnel
