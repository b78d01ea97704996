/*
 * Appends each request to a list, then passes the stored entry to the callback, if one is set.
 */
#include "engine/platform/headless/recording_haptics.h"

namespace engine {

void RecordingHaptics::Play(HapticPattern pattern, bool fallbackVibration, bool rumbleController, int controllerId) {
    const HapticPlay& play = _played.emplace_back(HapticPlay{pattern, fallbackVibration, rumbleController, controllerId});
    if (_onPlay) _onPlay(play);
}

}  // namespace engine
