#pragma once
// Tween helpers.

#include "engine/tween/tween.h"

namespace tarnel {

class TweenExtensions {
public:
    // Kills a playing tween (completing it first when asked) and says whether it did; an empty,
    // ended or paused tween is left alone.
    static bool KillIfPlaying(engine::Tween& tween, bool complete = false) {
        if (!tween.IsPlaying()) return false;
        tween.Kill(complete);
        return true;
    }
};

}  // namespace tarnel
