#pragma once
// The tween service: animates floats, vectors and colours (glm::vec4 RGBA) through a getter and
// a setter, and runs delayed calls. The frame loop calls Update once per frame; starting a tween
// and updating allocate nothing once the slot pool has grown to the number of live tweens.
//
// Rules of Update:
// - Tweens advance in start order, each on the scaled delta or, with SetUpdate(true), the unscaled
//   one; delays count in the same clock; a negative delta counts as 0.
// - A tween started outside Update first advances in the next Update, by that frame's full delta.
//   A tween started inside Update (e.g. from a completion callback) is not advanced by that Update:
//   it first advances in the next one.
// - Every Update in which a tween is playing and past its delay runs its setter, then its update
//   callback, also when its clock stood still (the value then stays). The start value of To is read
//   through the getter at the tween's first update after its delay.
// - A tween whose remaining time is shorter than the delta ends exactly at its end value; a looping
//   tween carries the remainder into its next loop. Completion runs the setter and the update
//   callback with the end value, then the completion callback.
// - A zero-length tween (or delayed call) completes at its first update, whatever its loops and
//   whatever the time scale.
// - Callbacks may start and kill tweens, including their own; Update must not be called from them.
// - A callback that throws is logged with the tween's target (escaped.h); its tween stays where the
//   throw left it, and the other tweens go on.

#include <concepts>
#include <cstdint>
#include <functional>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>
#include <memory>
#include <type_traits>
#include <utility>
#include <vector>

#include "engine/tween/ease.h"
#include "engine/tween/tween.h"
#include "engine/tween/tween_records.h"

namespace engine {

template <class T>
concept TweenValue = std::same_as<T, float> || std::same_as<T, glm::vec2> || std::same_as<T, glm::vec3> ||
    std::same_as<T, glm::vec4>;

template <class Getter>
using TweenValueOf = std::remove_cvref_t<std::invoke_result_t<std::decay_t<Getter>&>>;

template <class Getter>
concept TweenReader = TweenValue<TweenValueOf<Getter>>;

template <class Setter, class T>
concept TweenWriterOf = std::invocable<std::add_lvalue_reference_t<std::decay_t<Setter>>, T>;

class Tweens {
public:
    Tweens();
    ~Tweens();
    Tweens(const Tweens&) = delete;
    Tweens& operator=(const Tweens&) = delete;

    // Tweens the value the getter reads to endValue over duration seconds, writing it through the
    // setter. A shortcut (position, scale, alpha, ...) is a getter/setter pair plus SetTarget.
    template <TweenReader Getter, TweenWriterOf<TweenValueOf<Getter>> Setter>
    Tween To(Getter&& getter, Setter&& setter, std::type_identity_t<TweenValueOf<Getter>> endValue,
             float duration) {
        using T = TweenValueOf<Getter>;
        return Start(
            [read = std::forward<Getter>(getter)]() mutable { return Widen(static_cast<T>(read())); },
            [write = std::forward<Setter>(setter)](const glm::vec4& value) mutable { write(Narrow<T>(value)); },
            glm::vec4(0.0f), Widen(endValue), duration);
    }

    // A float running from `from` to `to`; onUpdate receives the current value at every update.
    template <TweenWriterOf<float> OnValue>
    Tween Float(float from, float to, float duration, OnValue&& onUpdate) {
        return Start(
            TweenGetter(),
            [write = std::forward<OnValue>(onUpdate)](const glm::vec4& value) mutable { write(value.x); },
            Widen(from), Widen(to), duration);
    }

    // Runs callback (as the completion callback) once `seconds` have passed on the tween's clock.
    Tween DelayedCall(float seconds, TweenCallback callback);

    void Update(float scaledDeltaTime, float unscaledDeltaTime);

    // Ends every tween without completing it: no setter, no callbacks.
    void KillAll();

    // Tweens not yet ended (paused ones included).
    int ActiveCount() const { return _activeCount; }
    // Pooled slots, live or free: grows in chunks, never shrinks.
    int SlotCount() const { return static_cast<int>(_chunks.size() * kChunkSize); }

private:
    friend class Tween;
    struct Chunk;
    class UpdatePass;

    static constexpr uint32_t kChunkBits = 8;
    static constexpr uint32_t kChunkSize = 1u << kChunkBits;

    static glm::vec4 Widen(float value) { return glm::vec4(value, 0.0f, 0.0f, 0.0f); }
    static glm::vec4 Widen(glm::vec2 value) { return glm::vec4(value, 0.0f, 0.0f); }
    static glm::vec4 Widen(glm::vec3 value) { return glm::vec4(value, 0.0f); }
    static glm::vec4 Widen(glm::vec4 value) { return value; }
    template <TweenValue T>
    static T Narrow(glm::vec4 value) {
        if constexpr (std::same_as<T, float>) {
            return value.x;
        } else {
            return T(value);
        }
    }

    Tween Start(TweenGetter getter, TweenSetter setter, glm::vec4 from, glm::vec4 to, float duration);
    uint32_t Acquire();
    void AddChunk();
    void Release(TweenMotion& motion);

    TweenMotion& MotionAt(uint32_t slot);
    TweenHooks& HooksAt(uint32_t slot);
    TweenMotion* FindLive(uint32_t slot, uint32_t generation);

    void AdvanceGuarded(TweenMotion& motion, float scaledDeltaTime, float unscaledDeltaTime);
    void Advance(TweenMotion& motion, float scaledDeltaTime, float unscaledDeltaTime);
    // The clock's move the long way, for every case Advance does not answer itself; false when the
    // tween does not move this frame (paused, target gone, still in its delay).
    [[gnu::cold]] bool MoveClock(TweenMotion& motion, float delta, bool& finished);
    void Kill(uint32_t slot, bool complete);
    void End(TweenMotion& motion);
    void ReadStart(uint32_t slot, TweenMotion& motion);

    std::vector<std::unique_ptr<Chunk>> _chunks;
    std::vector<uint32_t> _free;
    // Records in start order: every live one, plus ended ones until Update releases them. Records are
    // released only there, so no callable is destroyed while it runs. Pointers, not slots, spare the
    // pass a lookup of the chunk per tween; chunks never move.
    std::vector<TweenMotion*> _order;
    int _activeCount = 0;
    bool _updating = false;
};

}  // namespace engine
