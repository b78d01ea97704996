/*
 * Supplies pooled streams to callers that bring no source of their own. Init makes a template
 * object with a source and a stream, and a pool from it; GetStreamBuilder draws on that pool, so
 * Init must have run.
 */
#include "framework/audio/audio_stream_manager.h"

#include <limits>

#include "framework/pools/pool.h"

namespace tarnel {

void AudioStreamManager::Awake() {
    if (!Claim({.refuse = engine::ClaimRules::Refuse::WhileClaimed, .removal = engine::ClaimRules::Removal::DeactivateAndDestroy})) return;
    Init();
}

void AudioStreamManager::Init() {
    engine::World& world = GetObject().GetWorld();
    engine::SceneObject& prefab = world.CreateObject("AudioStream_Prefab");
    engine::AudioSource& source = prefab.AddComponent<engine::AudioSource>();
    AudioStream::CreateFromSource(source);
    source.spatialBlend = 0.0f;
    source.maxDistance = std::numeric_limits<float>::max();
    source.minDistance = -std::numeric_limits<float>::max();
    _audioStreamPool = &Pool::Create(prefab, kInitialStreams, "Pool_AudioStreams");
    world.DontDestroyOnLoad(_audioStreamPool->GetObject());
    world.DontDestroyOnLoad(prefab);
}

AudioStream::Builder AudioStreamManager::GetStreamBuilder() {
    AudioStream& stream = *_audioStreamPool->Get<AudioStream>();
    AudioStream::Builder builder(stream);
    // Added after the Builder is made, whose reset clears the callbacks. Being first in the list,
    // it returns the stream before the caller's own callbacks run; with the pool gone it does
    // nothing.
    builder.SetOnComplete([pool = _audioStreamPool, object = engine::Ref(&stream.GetObject())] {
        if (Pool* alive = pool.Get()) alive->Return(object);
    });
    return builder;
}

}  // namespace tarnel
