#pragma once
// Settings layers: a volume factor, a mute flag and a pause flag that announce every change.
// A sound's output combines the layer of its stream, its group's and the master layer. A layer
// belongs to the container it is made with (stream, group, master settings) and never moves.

#include <array>
#include <cstdint>

#include "engine/scene/codecs.h"
#include "engine/tween/tween.h"
#include "framework/utilities/event.h"

namespace tarnel {

// Which of its group's settings a stream ignores.
enum class OverrideAudioSettingsFlag : uint8_t { None = 0, Volume = 1, Mute = 2, Pause = 4 };

constexpr OverrideAudioSettingsFlag operator|(OverrideAudioSettingsFlag a, OverrideAudioSettingsFlag b) {
    return static_cast<OverrideAudioSettingsFlag>(static_cast<uint8_t>(a) | static_cast<uint8_t>(b));
}
constexpr bool HasFlag(OverrideAudioSettingsFlag flags, OverrideAudioSettingsFlag flag) {
    return (static_cast<uint8_t>(flags) & static_cast<uint8_t>(flag)) != 0;
}

class IAudioSettingsLayer {
public:
    virtual ~IAudioSettingsLayer() = default;
    virtual float Volume() const = 0;
    virtual bool Mute() const = 0;
    virtual bool Pause() const = 0;
    virtual EventView<float> OnVolumeChanged() = 0;
    virtual EventView<bool> OnMute() = 0;
    virtual EventView<bool> OnPause() = 0;
};

class AudioSettingsLayer final : public IAudioSettingsLayer {
public:
    template <class B>
    static void Describe(B& type) {
        type.Field("_mute", &AudioSettingsLayer::_mute)
            .Field("_volume", &AudioSettingsLayer::_volume)
            .Field("_pause", &AudioSettingsLayer::_pause);
    }

    AudioSettingsLayer() = default;
    AudioSettingsLayer(const AudioSettingsLayer&) = delete;
    AudioSettingsLayer& operator=(const AudioSettingsLayer&) = delete;
    ~AudioSettingsLayer() override { _volumeTweener.Kill(); }

    float Volume() const override { return _volume; }
    bool Mute() const override { return _mute; }
    bool Pause() const override { return _pause; }
    EventView<float> OnVolumeChanged() override { return EventView(_onVolumeChanged); }
    EventView<bool> OnMute() override { return EventView(_onMute); }
    EventView<bool> OnPause() override { return EventView(_onPause); }

    // Stops a running tween without completing it; announces every write, also of the same value.
    void SetVolume(float volume);
    // Announce only a change.
    void SetMute(bool mute);
    void SetPause(bool pause);
    // Stops the tween, then volume 1 (announced), mute and pause off (announced if they change).
    void Reset();
    // From the current volume to endValue, with the tweening library's default ease; every step
    // is announced. The caller may adjust the tween returned.
    engine::Tween TweenVolume(float endValue, float duration);
    // Ends the tween where it stands.
    void StopTween() { _volumeTweener.Kill(); }

    // For tests and tools: subscriptions of OnVolumeChanged, OnMute and OnPause.
    std::array<int, 3> SubscriberCounts() const {
        return {_onVolumeChanged.SubscriberCount(), _onMute.SubscriberCount(), _onPause.SubscriberCount()};
    }

private:
    void OnVolumeTweenUpdate(float volume);

    bool _mute = false;
    float _volume = 1.0f;
    bool _pause = false;
    engine::Tween _volumeTweener;
    Event<float> _onVolumeChanged;
    Event<bool> _onMute;
    Event<bool> _onPause;
};

// What streams, groups and the master settings share: their layer.
class IAudioSettingsContainer {
public:
    virtual ~IAudioSettingsContainer() = default;
    virtual AudioSettingsLayer& Settings() = 0;
};

}  // namespace tarnel

template <>
struct engine::EnumMembers<tarnel::OverrideAudioSettingsFlag> {
    static constexpr std::array values{std::pair{"None", tarnel::OverrideAudioSettingsFlag::None},
                                       std::pair{"Volume", tarnel::OverrideAudioSettingsFlag::Volume},
                                       std::pair{"Mute", tarnel::OverrideAudioSettingsFlag::Mute},
                                       std::pair{"Pause", tarnel::OverrideAudioSettingsFlag::Pause}};
};
