/*
 * The handle's side of the tween library. Each call resolves slot and generation to the pooled
 * record through Live() and edits that record in place, so a change shows at the next update. On
 * an ended tween the lookup gives null and the call does nothing, yet setters still return the
 * handle so chains hold. Target and callbacks go into the separate hooks record, with flag bits
 * telling the frame loop whether a target or update callback is there to read.
 */
#include "engine/tween/tween.h"

#include <algorithm>

#include "engine/tween/tweens.h"

namespace engine {

TweenMotion* Tween::Live() const {
    return _owner != nullptr ? _owner->FindLive(_slot, _generation) : nullptr;
}

Tween& Tween::SetEase(Ease ease) {
    if (TweenMotion* motion = Live()) motion->ease = ease;
    return *this;
}

Tween& Tween::SetLoops(int count, LoopType type) {
    if (TweenMotion* motion = Live()) {
        // The sign alone marks an endless tween: -5 is stored as -1, while 0 becomes 1 so that a
        // finite tween plays at least once.
        motion->loops = count < 0 ? -1 : std::max(count, 1);
        motion->loopType = type;
    }
    return *this;
}

Tween& Tween::SetDelay(float seconds) {
    TweenMotion* motion = Live();
    // Elapsed time alone is not enough: a two-loop tween of 1 s advanced by exactly 1 s has
    // elapsed 0 but loopsDone 1.
    if (motion != nullptr && motion->elapsed == 0.0f && motion->loopsDone == 0)
        motion->delay = std::max(seconds, 0.0f);
    return *this;
}

Tween& Tween::SetUpdate(bool independentOfTimeScale) {
    if (TweenMotion* motion = Live()) {
        motion->flags =
            static_cast<uint8_t>(independentOfTimeScale ? motion->flags | TweenFlag::Independent
                                                        : motion->flags & ~TweenFlag::Independent);
    }
    return *this;
}

Tween& Tween::SetTarget(Ref<Object> target) {
    if (TweenMotion* motion = Live()) {
        const bool set = target.IsAssigned();
        _owner->HooksAt(_slot).target = target;
        motion->flags = static_cast<uint8_t>(set ? motion->flags | TweenFlag::HasTarget
                                                 : motion->flags & ~TweenFlag::HasTarget);
    }
    return *this;
}

Tween& Tween::OnUpdate(TweenCallback callback) {
    if (TweenMotion* motion = Live()) {
        // Read before the move, after which the parameter no longer tells whether a callback was
        // given.
        const bool set = static_cast<bool>(callback);
        _owner->HooksAt(_slot).onUpdate = std::move(callback);
        motion->flags = static_cast<uint8_t>(set ? motion->flags | TweenFlag::HasOnUpdate
                                                 : motion->flags & ~TweenFlag::HasOnUpdate);
    }
    return *this;
}

Tween& Tween::OnComplete(TweenCallback callback) {
    // Needs no flag, as the callable itself is tested when the tween ends.
    if (Live() != nullptr) _owner->HooksAt(_slot).onComplete = std::move(callback);
    return *this;
}

void Tween::Kill(bool complete) {
    if (Live() != nullptr) _owner->Kill(_slot, complete);
}

void Tween::Pause() {
    if (TweenMotion* motion = Live()) motion->flags = static_cast<uint8_t>(motion->flags | TweenFlag::Paused);
}

void Tween::Play() {
    if (TweenMotion* motion = Live()) motion->flags &= static_cast<uint8_t>(~TweenFlag::Paused);
}

bool Tween::IsActive() const {
    return Live() != nullptr;
}

bool Tween::IsPlaying() const {
    const TweenMotion* motion = Live();
    return motion != nullptr && (motion->flags & TweenFlag::Paused) == 0;
}

}  // namespace engine
