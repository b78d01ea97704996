#pragma once
// The audio stream manager: a pool of ready streams ("Pool_AudioStreams", ten at start, more
// when ten play at once), copied from a template stream "AudioStream_Prefab" that never plays.
// Each stream is handed out with a builder whose first completion callback returns it to the
// pool, so a finished stream is back, disabled and reset, before the caller's callbacks run.

#include "engine/scene/component.h"
#include "engine/scene/single_instance.h"
#include "framework/audio/audio_stream.h"

namespace tarnel {

class Pool;

class IAudioStreamManager {
public:
    virtual ~IAudioStreamManager() = default;
    virtual AudioStream::Builder GetStreamBuilder() = 0;
};

class AudioStreamManager final : public engine::Component, public IAudioStreamManager,
                                 public engine::SingleInstance<AudioStreamManager, IAudioStreamManager> {
public:
    static constexpr int kInitialStreams = 10;

    // Empty until the first manager is created.
    static IAudioStreamManager* Instance() { return SingleInstance::Instance(); }

    AudioStream::Builder GetStreamBuilder() override;
    // For tests and tools.
    Pool& StreamPool() const { return *_audioStreamPool; }

    void Awake();
    void Init();

private:
    engine::Ref<Pool> _audioStreamPool;
};

}  // namespace tarnel
