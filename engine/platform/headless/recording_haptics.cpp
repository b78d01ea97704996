#include "engine/platform/headless/recording_haptics.h"

namespace engine {

void RecordingHaptics::Play(HapticPattern pattern, bool fallbackVibration, bool rumbleController, int controllerId) {
    // Dropping the older half at once keeps each play's share of the copying constant.
    if (_played.size() == 2 * kKept) _played.erase(_played.begin(), _played.begin() + kKept);
    const HapticPlay& play = _played.emplace_back(HapticPlay{pattern, fallbackVibration, rumbleController, controllerId});
    if (_onPlay) _onPlay(play);
}

}  // namespace engine
