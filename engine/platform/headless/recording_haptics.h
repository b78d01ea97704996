#pragma once
// The haptics device of headless runs and tests: plays nothing, and keeps the patterns it was
// asked to play, with their arguments: the latest kKept of them at least, so that a long headless
// run does not grow with every play.

#include <cstddef>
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

    static constexpr std::size_t kKept = 1024;

    void Play(HapticPattern pattern, bool fallbackVibration, bool rumbleController, int controllerId) override;
    // Oldest first.
    const std::vector<HapticPlay>& Played() const { return _played; }
    void Clear() { _played.clear(); }

private:
    std::function<void(const HapticPlay&)> _onPlay;
    std::vector<HapticPlay> _played;
};

}  // namespace engine
