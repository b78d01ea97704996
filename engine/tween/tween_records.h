#pragma once
// Internal to the tween library: the pooled records behind each tween slot. What the frame
// loop touches for every running tween sits in one 128-byte record; getter and callbacks, read
// only at start, end or on request, and the target handle, read only by tweens that have one, sit
// apart so the loop does not drag them in.

#include <cstdint>
#include <glm/vec4.hpp>

#include "engine/core/handle.h"
#include "engine/core/inplace_function.h"
#include "engine/tween/ease.h"
#include "engine/tween/tween.h"

namespace engine {

// By reference: a vec4 passed by value goes in two halves that the caller reloads from the
// whole it just stored, a stall on every tween of every frame.
using TweenSetter = InplaceFunction<void(const glm::vec4&), kTweenCallableCapacity>;
using TweenGetter = InplaceFunction<glm::vec4(), kTweenCallableCapacity>;

enum class TweenPhase : uint8_t { Free, Live, Ended };

struct TweenFlag {
    static constexpr uint8_t Paused = 1u << 0;
    static constexpr uint8_t Independent = 1u << 1;
    static constexpr uint8_t HasTarget = 1u << 2;
    static constexpr uint8_t HasOnUpdate = 1u << 3;
    static constexpr uint8_t HasSetter = 1u << 4;
    // The start value still has to be read through the getter (at the first update after the delay).
    static constexpr uint8_t ReadStart = 1u << 5;
};

struct alignas(64) TweenMotion {
    TweenSetter setter;
    // Every value type travels as a vec4; unused components stay 0.
    glm::vec4 from{0.0f};
    glm::vec4 to{0.0f};
    float elapsed = 0.0f;  // within the current loop
    float duration = 0.0f;
    float delay = 0.0f;  // still to wait
    uint32_t generation = 0;
    int32_t loops = 1;  // negative: endless
    // Loops finished so far; an endless tween keeps only its parity.
    uint32_t loopsDone = 0;
    uint32_t slot = 0;  // where the record sits in the pool, which names its hooks
    Ease ease = kDefaultEase;
    LoopType loopType = LoopType::Restart;
    TweenPhase phase = TweenPhase::Free;
    uint8_t flags = 0;
};
static_assert(sizeof(TweenMotion) == 128, "keep the per-frame record at two cache lines");

struct TweenHooks {
    TweenGetter getter;
    TweenCallback onUpdate;
    TweenCallback onComplete;
    Ref<Object> target;
};

}  // namespace engine
