#pragma once
// A named group of streams with its own settings layer, which every stream of the group
// combines into its output unless it overrides it. Lookups scan the streams in the order they
// joined; strings compare exactly. An empty argument finds nothing: none, or for the array
// lookups an empty reference (std::nullopt), not an empty array.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/audio/audio_clip.h"
#include "framework/audio/audio_settings_layer.h"

namespace tarnel {

class IAudioStream;
using AudioStreams = std::vector<IAudioStream*>;

class IAudioGroup : public IAudioSettingsContainer {
public:
    virtual const std::string& ID() const = 0;
    virtual IAudioStream* GetStream(std::string_view id) const = 0;
    virtual IAudioStream* GetStreamByClip(const engine::AudioClipRef& clip) const = 0;
    virtual IAudioStream* GetStreamByClip(std::string_view clipName) const = 0;
    virtual std::optional<AudioStreams> GetStreams(std::string_view id) const = 0;
    virtual std::optional<AudioStreams> GetStreamsByClip(const engine::AudioClipRef& clip) const = 0;
    virtual std::optional<AudioStreams> GetStreamsByClip(std::string_view clipName) const = 0;

    // Streams call these when they change group; nothing else does.
    virtual void Add(IAudioStream& stream) = 0;
    virtual bool Remove(IAudioStream& stream) = 0;
};

class AudioGroup final : public IAudioGroup {
public:
    explicit AudioGroup(std::string id = {}) : _id(std::move(id)) {}

    const std::string& ID() const override { return _id; }
    AudioSettingsLayer& Settings() override { return _settings; }
    IAudioStream* GetStream(std::string_view id) const override;
    IAudioStream* GetStreamByClip(const engine::AudioClipRef& clip) const override;
    IAudioStream* GetStreamByClip(std::string_view clipName) const override;
    std::optional<AudioStreams> GetStreams(std::string_view id) const override;
    std::optional<AudioStreams> GetStreamsByClip(const engine::AudioClipRef& clip) const override;
    std::optional<AudioStreams> GetStreamsByClip(std::string_view clipName) const override;

    // Appends, duplicates and all.
    void Add(IAudioStream& stream) override { _streams.push_back(&stream); }
    // Removes the first occurrence; whether there was one.
    bool Remove(IAudioStream& stream) override;

private:
    template <class Match>
    IAudioStream* First(Match match) const;
    template <class Match>
    AudioStreams All(Match match) const;

    std::string _id;
    AudioStreams _streams;
    AudioSettingsLayer _settings;
};

}  // namespace tarnel
