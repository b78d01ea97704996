#pragma once
// The handle to one tween or delayed call run by a Tweens service. Handles are generational:
// once the tween has ended (completed or killed) every handle to it reads inactive and does
// nothing, even after its pooled slot carries a new tween.

#include <cstddef>
#include <cstdint>

#include "engine/core/handle.h"
#include "engine/core/inplace_function.h"
#include "engine/tween/ease.h"

namespace engine {

class Tweens;
struct TweenMotion;

// Bytes a tween callable (getter, setter, update or completion callback) may capture.
// A larger callable does not compile; capture a pointer to the state instead.
inline constexpr std::size_t kTweenCallableCapacity = 48;

using TweenCallback = InplaceFunction<void(), kTweenCallableCapacity>;

enum class LoopType : uint8_t {
    Restart,  // every loop runs from the start value to the end value
    Yoyo,     // every second loop runs back, retracing the eased path in reverse
};

// Copyable and cheap. The setters chain and take effect at once, also on a running tween.
// A handle must not outlive the Tweens service that made it.
class Tween {
public:
    Tween() = default;

    Tween& SetEase(Ease ease);
    // count = number of plays (0 and 1 play once); -1 (any negative count) loops forever.
    Tween& SetLoops(int count, LoopType type = LoopType::Restart);
    // Counts in the tween's own clock; has no effect once the tween has started moving.
    Tween& SetDelay(float seconds);
    // true: runs on unscaled time, so it keeps going while the time scale is 0.
    Tween& SetUpdate(bool independentOfTimeScale);
    // Once the target is destroyed the tween ends at its next update: no setter, no callbacks.
    // An unassigned handle clears the target.
    Tween& SetTarget(Ref<Object> target);
    // Runs after the setter at every update, and once more with the end value on completion.
    // A callback must not replace itself while it runs (it may kill its tween).
    Tween& OnUpdate(TweenCallback callback);
    Tween& OnComplete(TweenCallback callback);

    // Ends the tween. With complete = true it first jumps to its end value (setter and update
    // callback) and runs its completion callback; inside those callbacks it already reads inactive.
    // An endless tween has no end to jump to: it ends where it stands, like Kill(false).
    void Kill(bool complete = false);
    void Pause();
    void Play();

    // Not yet ended: waiting out its delay, running or paused.
    bool IsActive() const;
    // Active and not paused.
    bool IsPlaying() const;

private:
    friend class Tweens;
    Tween(Tweens* owner, uint32_t slot, uint32_t generation)
        : _owner(owner), _slot(slot), _generation(generation) {}
    // The record while the tween is alive, else nullptr.
    TweenMotion* Live() const;

    Tweens* _owner = nullptr;
    uint32_t _slot = 0;
    uint32_t _generation = 0;
};

}  // namespace engine
