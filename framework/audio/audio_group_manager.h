#pragma once
// The audio group manager: owns every group, always the "Music" group (first) and the "Default"
// group (second), makes others on demand and never removes one. It pauses and resumes the
// default group whenever the time manager announces a pause or its end; the music group goes
// on. The time manager must exist before it.

#include <memory>
#include <optional>
#include <string_view>
#include <vector>

#include "engine/scene/component.h"
#include "engine/scene/single_instance.h"
#include "framework/audio/audio_group.h"

namespace tarnel {

class IAudioGroupManager {
public:
    virtual ~IAudioGroupManager() = default;
    virtual IAudioGroup* DefaultGroup() const = 0;
    virtual IAudioGroup* MusicGroup() const = 0;
    // An empty id gives none; an unknown one a new group.
    virtual IAudioGroup* GetGroup(std::string_view id) = 0;
    // The first found, asking the groups in order; none for an empty argument.
    virtual IAudioStream* GetStream(std::string_view id) const = 0;
    virtual IAudioStream* GetStreamByClip(const engine::AudioClipRef& clip) const = 0;
    virtual IAudioStream* GetStreamByClip(std::string_view clipName) const = 0;
    // Every group's finds in group order; an empty array for an empty argument.
    virtual AudioStreams GetStreams(std::string_view id) const = 0;
    virtual AudioStreams GetStreamsByClip(const engine::AudioClipRef& clip) const = 0;
    virtual AudioStreams GetStreamsByClip(std::string_view clipName) const = 0;
};

class AudioGroupManager final : public engine::Component, public IAudioGroupManager,
                                public engine::SingleInstance<AudioGroupManager, IAudioGroupManager> {
public:
    struct Constants {
        static constexpr std::string_view MusicGroupID = "Music";
        static constexpr std::string_view DefaultGroupID = "Default";
    };

    // Empty until the first manager is created.
    static IAudioGroupManager* Instance() { return SingleInstance::Instance(); }

    IAudioGroup* DefaultGroup() const override { return _defaultGroup; }
    IAudioGroup* MusicGroup() const override { return _musicGroup; }
    IAudioGroup* GetGroup(std::string_view id) override;
    IAudioStream* GetStream(std::string_view id) const override;
    IAudioStream* GetStreamByClip(const engine::AudioClipRef& clip) const override;
    IAudioStream* GetStreamByClip(std::string_view clipName) const override;
    AudioStreams GetStreams(std::string_view id) const override;
    AudioStreams GetStreamsByClip(const engine::AudioClipRef& clip) const override;
    AudioStreams GetStreamsByClip(std::string_view clipName) const override;

    // For tests and tools: the groups in order of creation.
    std::vector<const AudioGroup*> Groups() const;

    void Awake();
    // Raises std::logic_error when the time manager is missing.
    void Init();
    void OnPause(bool pause);

private:
    template <class Find>
    IAudioStream* FirstOf(Find find) const;
    template <class Find>
    AudioStreams AllOf(Find find) const;

    std::vector<std::unique_ptr<AudioGroup>> _groups;  // groups never move: streams hold them
    IAudioGroup* _musicGroup = nullptr;
    IAudioGroup* _defaultGroup = nullptr;
};

}  // namespace tarnel
