#include "engine/tween/tweens.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

#include "engine/core/escaped.h"

namespace engine {

// Chunks never move, so a record stays put while its own callbacks start tweens that grow the pool.
struct Tweens::Chunk {
    // The same index in both arrays belongs to the same slot.
    TweenMotion motion[kChunkSize];
    TweenHooks hooks[kChunkSize];
};

// Compacts _order as the pass reads it. On leaving (also when a callback throws) it keeps every
// slot it has not read yet, and the slots started during the pass, behind the ones it kept.
class Tweens::UpdatePass {
public:
    explicit UpdatePass(Tweens& tweens) : _tweens(tweens), _end(tweens._order.size()) {
        _tweens._updating = true;
    }
    ~UpdatePass() {
        std::vector<TweenMotion*>& order = _tweens._order;
        for (std::size_t r = _read; r < order.size(); ++r) order[_write++] = order[r];
        order.resize(_write);
        _tweens._updating = false;
    }
    UpdatePass(const UpdatePass&) = delete;
    UpdatePass& operator=(const UpdatePass&) = delete;

    bool Next(TweenMotion*& motion) const {
        if (_read == _end) return false;
        motion = _tweens._order[_read];
        return true;
    }
    // The record a few reads ahead, which the pass will want once the ones before it are done.
    bool Ahead(const TweenMotion*& motion) const {
        if (_read + kLookAhead >= _end) return false;
        motion = _tweens._order[_read + kLookAhead];
        return true;
    }
    void Keep(TweenMotion* motion) {
        if (_write != _read) _tweens._order[_write] = motion;
        ++_write;
        ++_read;
    }
    void Drop() { ++_read; }

private:
    static constexpr std::size_t kLookAhead = 16;

    Tweens& _tweens;
    std::size_t _end;
    std::size_t _read = 0;
    std::size_t _write = 0;
};

namespace {

// Needs a duration above 0, which Advance ensures by treating shorter tweens as finished. On an
// odd Yoyo loop, a quarter of the way through samples the ease at 0.75.
glm::vec4 Sample(const TweenMotion& motion) {
    float progress = motion.elapsed / motion.duration;
    if (motion.loopType == LoopType::Yoyo && (motion.loopsDone & 1u) != 0) progress = 1.0f - progress;
    return motion.from + (motion.to - motion.from) * Evaluate(motion.ease, progress);
}

// Two Yoyo plays end back at the start value, three at the end value. An endless tween gets here
// only with zero length and takes the end value.
glm::vec4 EndValue(const TweenMotion& motion) {
    const bool backAtStart = motion.loopType == LoopType::Yoyo && motion.loops > 0 && motion.loops % 2 == 0;
    return backAtStart ? motion.from : motion.to;
}

// Moves past every loop boundary that elapsed has crossed; false when the last loop is done.
bool CrossLoops(TweenMotion& motion) {
    // One boundary is the common case; the subtraction is exact there (Sterbenz), so it matches the
    // general way below bit for bit.
    if (motion.elapsed < 2.0f * motion.duration) {
        if (motion.loops >= 0 && int64_t{motion.loopsDone} + 1 >= motion.loops) return false;
        motion.loopsDone = motion.loops >= 0 ? motion.loopsDone + 1 : motion.loopsDone ^ 1u;
        motion.elapsed -= motion.duration;
        return true;
    }
    const double passed = std::floor(static_cast<double>(motion.elapsed) / motion.duration);
    if (motion.loops >= 0 && motion.loopsDone + passed >= motion.loops) return false;
    motion.loopsDone = motion.loops >= 0 ? motion.loopsDone + static_cast<uint32_t>(passed)
                                         : motion.loopsDone ^ static_cast<uint32_t>(std::fmod(passed, 2.0));
    const float rest = motion.elapsed - static_cast<float>(passed * motion.duration);
    motion.elapsed = std::clamp(rest, 0.0f, std::nextafter(motion.duration, 0.0f));
    return true;
}

}  // namespace

// Defined here, where Chunk is complete, because the unique_ptr members must be able to delete it.
Tweens::Tweens() = default;
Tweens::~Tweens() = default;

TweenMotion& Tweens::MotionAt(uint32_t slot) {
    // Slot 300 is entry 44 of chunk 1.
    return _chunks[slot >> kChunkBits]->motion[slot & (kChunkSize - 1)];
}

TweenHooks& Tweens::HooksAt(uint32_t slot) {
    return _chunks[slot >> kChunkBits]->hooks[slot & (kChunkSize - 1)];
}

TweenMotion* Tweens::FindLive(uint32_t slot, uint32_t generation) {
    if (slot >= _chunks.size() * kChunkSize) return nullptr;
    TweenMotion& motion = MotionAt(slot);
    return motion.phase == TweenPhase::Live && motion.generation == generation ? &motion : nullptr;
}

// A tween without getter or setter: it only lets its duration pass and then runs the completion
// callback.
Tween Tweens::DelayedCall(float seconds, TweenCallback callback) {
    Tween call = Start(TweenGetter(), TweenSetter(), glm::vec4(0.0f), glm::vec4(0.0f), seconds);
    HooksAt(call._slot).onComplete = std::move(callback);
    return call;
}

Tween Tweens::Start(TweenGetter getter, TweenSetter setter, glm::vec4 from, glm::vec4 to, float duration) {
    const uint32_t slot = Acquire();
    TweenMotion& motion = MotionAt(slot);
    // Writes the whole byte, which also clears flags left by the slot's last tween, and tests the
    // callables before they are moved away.
    motion.flags =
        static_cast<uint8_t>((setter ? TweenFlag::HasSetter : 0) | (getter ? TweenFlag::ReadStart : 0));
    motion.setter = std::move(setter);
    motion.from = from;
    motion.to = to;
    motion.duration = std::max(duration, 0.0f);
    HooksAt(slot).getter = std::move(getter);
    return Tween(this, slot, motion.generation);
}

uint32_t Tweens::Acquire() {
    if (_free.empty()) AddChunk();
    const uint32_t slot = _free.back();
    _free.pop_back();
    TweenMotion& motion = MotionAt(slot);
    _order.push_back(&motion);
    ++_activeCount;
    motion.slot = slot;
    motion.elapsed = 0.0f;
    motion.delay = 0.0f;
    motion.loops = 1;
    motion.loopsDone = 0;
    motion.ease = kDefaultEase;
    motion.loopType = LoopType::Restart;
    motion.phase = TweenPhase::Live;
    return slot;
}

void Tweens::AddChunk() {
    const auto first = static_cast<uint32_t>(_chunks.size() * kChunkSize);
    _chunks.push_back(std::make_unique<Chunk>());
    const std::size_t slots = _chunks.size() * kChunkSize;
    // Every slot sits at most once in each list, so these reservations keep Update allocation-free.
    _order.reserve(slots);
    _free.reserve(slots);
    // Pushed in descending order because Acquire takes from the back, so a new chunk hands out its
    // lowest slot first.
    for (uint32_t slot = first + kChunkSize; slot > first; --slot) _free.push_back(slot - 1);
}

void Tweens::Release(TweenMotion& motion) {
    TweenHooks& hooks = HooksAt(motion.slot);
    motion.setter.Reset();
    hooks.getter.Reset();
    hooks.onUpdate.Reset();
    hooks.onComplete.Reset();
    hooks.target = nullptr;
    motion.phase = TweenPhase::Free;
    _free.push_back(motion.slot);
}

void Tweens::Update(float scaledDeltaTime, float unscaledDeltaTime) {
    if (_updating) throw std::logic_error("Tweens::Update: called from inside a tween callback");
    const float scaled = std::max(scaledDeltaTime, 0.0f);
    const float unscaled = std::max(unscaledDeltaTime, 0.0f);
    UpdatePass pass(*this);
    TweenMotion* motion = nullptr;
    while (pass.Next(motion)) {
        // Records lie in start order, which after a while of starts and ends is no order in
        // memory that the hardware's own prefetch would follow.
        const TweenMotion* ahead = nullptr;
        if (pass.Ahead(ahead)) {
            const char* record = reinterpret_cast<const char*>(ahead);
            __builtin_prefetch(record);
            __builtin_prefetch(record + 64);
        }
        if (motion->phase == TweenPhase::Live) AdvanceGuarded(*motion, scaled, unscaled);
        if (motion->phase == TweenPhase::Live) {
            pass.Keep(motion);
        } else {
            pass.Drop();
            Release(*motion);
        }
    }
}

// A callback that throws leaves the tween where it stood; the pass goes on with the others.
void Tweens::AdvanceGuarded(TweenMotion& motion, float scaledDeltaTime, float unscaledDeltaTime) {
    try {
        Advance(motion, scaledDeltaTime, unscaledDeltaTime);
    } catch (...) {
        LogEscapedException("Tween callback", HooksAt(motion.slot).target.Get());
    }
}

void Tweens::Advance(TweenMotion& motion, float scaledDeltaTime, float unscaledDeltaTime) {
    const float delta = (motion.flags & TweenFlag::Independent) != 0 ? unscaledDeltaTime : scaledDeltaTime;
    // Most frames of most tweens: playing, past the delay, short of the end, with the start value
    // read and the target alive. MoveClock gives the same answer the long way.
    constexpr uint8_t kLongWay = TweenFlag::Paused | TweenFlag::ReadStart;
    const float elapsed = motion.elapsed + delta;
    bool finished = false;
    if ((motion.flags & kLongWay) == 0 && motion.delay <= 0.0f && elapsed < motion.duration &&
        ((motion.flags & TweenFlag::HasTarget) == 0 || HooksAt(motion.slot).target.IsAlive())) {
        motion.elapsed = elapsed;
    } else if (!MoveClock(motion, delta, finished)) {
        return;
    }
    const glm::vec4 value = finished ? EndValue(motion) : Sample(motion);
    // Any callback may end this tween; a changed generation says it did.
    const uint32_t generation = motion.generation;
    if ((motion.flags & TweenFlag::HasSetter) != 0) {
        motion.setter(value);
        if (motion.generation != generation) return;
    }
    if ((motion.flags & TweenFlag::HasOnUpdate) != 0) {
        HooksAt(motion.slot).onUpdate();
        if (motion.generation != generation) return;
    }
    if (!finished) return;
    End(motion);
    TweenHooks& hooks = HooksAt(motion.slot);
    if (hooks.onComplete) hooks.onComplete();
}

bool Tweens::MoveClock(TweenMotion& motion, float delta, bool& finished) {
    if ((motion.flags & TweenFlag::Paused) != 0) return false;
    if ((motion.flags & TweenFlag::HasTarget) != 0 && !HooksAt(motion.slot).target.IsAlive()) {
        End(motion);
        return false;
    }
    if (motion.delay > 0.0f) {
        motion.delay -= delta;
        if (motion.delay > 0.0f) return false;
        delta = -motion.delay;
        motion.delay = 0.0f;
    }
    if ((motion.flags & TweenFlag::ReadStart) != 0) ReadStart(motion.slot, motion);
    motion.elapsed += delta;
    finished = motion.elapsed >= motion.duration && (motion.duration <= 0.0f || !CrossLoops(motion));
    return true;
}

void Tweens::Kill(uint32_t slot, bool complete) {
    TweenMotion& motion = MotionAt(slot);
    TweenHooks& hooks = HooksAt(slot);
    const bool targetGone = (motion.flags & TweenFlag::HasTarget) != 0 && !hooks.target.IsAlive();
    if (!complete || motion.loops < 0 || targetGone) {
        End(motion);
        return;
    }
    // Needed even for a jump to the end, because an even number of Yoyo plays ends at the start
    // value.
    if ((motion.flags & TweenFlag::ReadStart) != 0) ReadStart(slot, motion);
    const glm::vec4 end = EndValue(motion);
    // Ended before the callbacks run, so a callback that kills or completes it again does nothing.
    End(motion);
    if ((motion.flags & TweenFlag::HasSetter) != 0) motion.setter(end);
    if ((motion.flags & TweenFlag::HasOnUpdate) != 0) hooks.onUpdate();
    if (hooks.onComplete) hooks.onComplete();
}

// Call only on a live record: a second call would lower the active count again.
void Tweens::End(TweenMotion& motion) {
    motion.phase = TweenPhase::Ended;
    ++motion.generation;
    --_activeCount;
}

void Tweens::ReadStart(uint32_t slot, TweenMotion& motion) {
    motion.from = HooksAt(slot).getter();
    // Cleared only after the getter returns, so one that throws is read again at the next update.
    motion.flags &= static_cast<uint8_t>(~TweenFlag::ReadStart);
}

void Tweens::KillAll() {
    for (TweenMotion* motion : _order) {
        if (motion->phase == TweenPhase::Live) End(*motion);
    }
}

}  // namespace engine
