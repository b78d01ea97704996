#pragma once
// The haptics device of headless runs and tests: plays nothing, and keeps every pattern it was
// asked to play, with its arguments.

#include <functional>
#include <vector>

#include "engine/platform/haptics_device.h"

namespace engine {

struct HapticPlay {
    HapticPattern pattern = HapticPattern::None;
    bool fallbackVibration = false;
    bool rumbleController = false;
    int controllerId = -1;
    friend bool operator==(const HapticPlay&, const HapticPlay&) = default;
};

class RecordingHaptics final : public HapticsDevice {
public:
    // `onPlay`, when set, hears each play as it happens (the runtime writes it to the trace).
    explicit RecordingHaptics(std::function<void(const HapticPlay&)> onPlay = {}) : _onPlay(std::move(onPlay)) {}

    void Play(HapticPattern pattern, bool fallbackVibration, bool rumbleController, int controllerId) override;
    const std::vector<HapticPlay>& Played() const { return _played; }
    void Clear() { _played.clear(); }

private:
    std::function<void(const HapticPlay&)> _onPlay;
    std::vector<HapticPlay> _played;
};

}  // namespace engine
