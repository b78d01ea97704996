/*
 * Builds the stream pool once from a template object that carries an audio source and a stream,
 * then hands streams out through builders that have already reset them. Manager, pool and template
 * are all kept across scene loads. Init has to run before GetStreamBuilder, which dereferences the
 * pool.
 */
#include "framework/audio/audio_stream_manager.h"

#include <limits>

#include "engine/runtime/runtime.h"
#include "framework/pools/pool.h"

namespace tarnel {

void AudioStreamManager::Awake() {
    engine::Runtime::AtTeardown(&ResetInstance);
    if (_instance.IsAssigned()) {
        GetObject().SetActive(false);
        engine::Runtime::Current().GetWorld().Destroy(GetObject());
        return;
    }
    _instance = this;
    engine::Runtime::Current().GetWorld().DontDestroyOnLoad(GetObject());
    Init();
}

void AudioStreamManager::Init() {
    engine::World& world = engine::Runtime::Current().GetWorld();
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
    // Added after the builder's reset, which would have cleared it. The pool is checked when the
    // sound ends, since it may be gone by then.
    builder.SetOnComplete([pool = _audioStreamPool, object = engine::Ref(&stream.GetObject())] {
        if (Pool* alive = pool.Get()) alive->Return(object);
    });
    return builder;
}

}  // namespace tarnel
