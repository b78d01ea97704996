#include "engine/routines/routines.h"

#include <stdexcept>
#include <string>
#include <type_traits>
#include <utility>

#include "engine/core/escaped.h"

namespace engine {

void Routine::promise_type::unhandled_exception() const noexcept {
    _service->_escaped = std::current_exception();
}

std::coroutine_handle<> Routine::promise_type::FinalAwaiter::await_suspend(Frame frame) const noexcept {
    promise_type& promise = frame.promise();
    if (promise._awaiting) {
        State& root = promise._awaiting.promise().Root().promise()._state;
        if (!root.stopped) root.innermost = promise._awaiting;
        return promise._awaiting;
    }
    promise._service->_suspension.kind = Routines::WaitKind::Finished;
    return std::noop_coroutine();
}

void Routine::Awaiter::await_resume() const {
    std::exception_ptr& escaped = _child.promise()._service->_escaped;
    if (escaped) std::rethrow_exception(std::exchange(escaped, nullptr));
}

Routines::Routines() : _haltedStandIn(HaltedStandIn()) {
    const Frame standIn = _haltedStandIn._frame;
    standIn.promise()._service = this;
    standIn.resume();
    TakeWait();
}

Routine Routines::HaltedStandIn() {
    struct Halted {
        bool await_ready() const noexcept { return false; }
        void await_suspend(Frame frame) const noexcept { frame.promise().Service().Await(WaitKind::Halted); }
        void await_resume() const noexcept {}
    };
    for (;;) co_await Halted{};
}

Routines::~Routines() {
    _tearingDown = true;
    // Wait lists are dropped unread: every frame, stopped or not, is still held by its slot.
    for (uint32_t index = 0; index < _slots.size(); ++index) {
        if (_slots[index].root) Destroy(index);
    }
}

RoutineHandle Routines::Start(const RoutineOwner& owner, Routine routine) {
    if (!routine._frame || routine._frame.done()) {
        throw std::invalid_argument(
            "routines: Start was given a routine that was already started or awaited");
    }
    if (_tearingDown || !owner.object.IsAlive()) return {};
    const uint32_t index = AcquireSlot();
    Slot& slot = _slots[index];
    slot.root = std::exchange(routine._frame, {});
    slot.key = owner.key;
    slot.owner = owner.object;
    LinkToKey(index);
    const RoutineHandle self(index, slot.generation);
    slot.root.promise()._service = this;
    State& state = StateOf(slot.root);
    state.index = index;
    state.innermost = slot.root;
    Run(slot.root);
    return self;
}

void Routines::Stop(RoutineHandle handle) {
    if (IsRunning(handle)) Halt(handle._index);
}

void Routines::StopAll(RoutineOwnerKey key) {
    const bool holding = std::exchange(_holdReady, true);
    // Each halt unlinks the head, and frame destructors may start or stop routines of this key,
    // so take the head afresh every time.
    for (auto head = _keyHeads.find(key); head != _keyHeads.end(); head = _keyHeads.find(key))
        Halt(head->second);
    _holdReady = holding;
    ResumeReady();
}

bool Routines::IsRunning(RoutineHandle handle) const {
    return IsCurrent(handle) && !_slots[handle._index].stopped;
}

void Routines::BeginFrame(float scaledTime, float unscaledTime) {
    if (_inPhase) throw std::logic_error("routines: BeginFrame was called from inside a routine phase");
    _scaledNow = scaledTime;
    _unscaledNow = unscaledTime;
    _nextFrame.Arm();
    _scaled.Arm();
    _realtime.Arm();
    _conditions.Arm();
}

void Routines::ResumeFramePhase() {
    EnterPhase("ResumeFramePhase");
    Pass(_nextFrame, WaitKind::NextFrame, [](Frame) { return Readiness::Resume; });
    Pass(_scaled, WaitKind::Scaled, [now = _scaledNow](const Timed& timed) {
        return now >= timed.until ? Readiness::Resume : Readiness::Keep;
    });
    Pass(_realtime, WaitKind::Realtime, [now = _unscaledNow](const Timed& timed) {
        return now >= timed.until ? Readiness::Resume : Readiness::Keep;
    });
    Pass(_conditions, WaitKind::Condition, [this](const Condition& condition) { return Test(condition); });
    _inPhase = false;
}

void Routines::ResumeEndOfFramePhase() {
    EnterPhase("ResumeEndOfFramePhase");
    _endOfFrame.Arm();
    Pass(_endOfFrame, WaitKind::EndOfFrame, [](Frame) { return Readiness::Resume; });
    _inPhase = false;
}

void Routines::EnterPhase(const char* phase) {
    if (_inPhase)
        throw std::logic_error(std::string("routines: ") + phase + " was called from inside a routine phase");
    _inPhase = true;
}

// The resume path of every phase, and the one the benchmark measures. A routine that waits again
// on the kind this pass serves is written back in place, behind the ones already kept (a plain
// store: cheaper than testing whether anything before it was dropped). Only the kind it waits on
// is tested after the step: a routine stopped during it that waits here again is kept, and the
// next pass destroys it.
template <class Entry, class Ready>
void Routines::Pass(WaitList<Entry>& list, WaitKind kind, Ready ready) {
    // Only the pass touches the armed entries, so they stay put while it resumes routines.
    std::vector<Entry>& armed = list.Armed();
    Entry* kept = armed.data();
    for (const Entry *next = armed.data(), *end = next + armed.size(); next != end; ++next) {
        const Entry entry = *next;
        const Frame root = RootOf(entry);
        // A stopped routine's condition may read its dead owner, and its time may be far off;
        // next-frame and end-of-frame entries need no test, they resume the halted stand-in.
        if constexpr (!std::is_same_v<Entry, Frame>) {
            if (StateOf(root).stopped) [[unlikely]] {
                Drop(root);
                continue;
            }
        }
        const Readiness readiness = ready(entry);
        if (readiness == Readiness::Keep) *kept++ = entry;
        if (readiness != Readiness::Resume) continue;
        Resume(root);
        if (_suspension.kind != kind) [[unlikely]] {
            const WaitKind waited = TakeWait();
            if (!Ended(root, waited)) File(root, waited);
            continue;
        }
        // After a wait for the next frame the record reads NextFrame already.
        if (kind != WaitKind::NextFrame) TakeWait();
        if constexpr (std::is_same_v<Entry, Frame>) {
            *kept++ = root;
        } else if constexpr (std::is_same_v<Entry, Timed>) {
            *kept++ = {root, _suspension.until};
        } else {
            *kept++ = {root, _suspension.test, _suspension.predicate};
        }
    }
    armed.resize(static_cast<std::size_t>(kept - armed.data()));
}

Routines::Readiness Routines::Test(const Condition& condition) {
    const State& state = StateOf(condition.root);
    bool met = false;
    try {
        met = condition.test(condition.predicate);
    } catch (...) {
        LogEscapedException("WaitUntil condition", _slots[state.index].owner.Get());
        if (!state.stopped) Halt(state.index);
    }
    // A condition that stopped its own routine (or failed) leaves the frame to be destroyed here.
    if (state.stopped) {
        Destroy(state.index);
        return Readiness::Dropped;
    }
    return met ? Readiness::Resume : Readiness::Keep;
}

bool Routines::AwaitRoutine(Frame frame, RoutineHandle target) {
    if (target == HandleOf(StateOf(frame.promise().Root()).index)) {
        throw std::logic_error("routines: a routine awaited its own handle and would never resume");
    }
    if (!IsRunning(target)) return false;
    Await(WaitKind::Routine);
    _suspension.target = target;
    return true;
}

[[gnu::cold]] void Routines::Drop(Frame root) {
    Destroy(StateOf(root).index);
}

void Routines::Run(Frame root) {
    Resume(root);
    const WaitKind waited = TakeWait();
    if (!Ended(root, waited)) File(root, waited);
}

bool Routines::Ended(Frame root, WaitKind waited) {
    // Nothing destroys a frame while its step is on the call stack, so its state is still there.
    const State& state = StateOf(root);
    if (waited != WaitKind::Finished && !state.stopped) return false;
    const uint32_t index = state.index;
    if (waited == WaitKind::Finished) {
        if (_escaped) ReportException(index, std::exchange(_escaped, nullptr));
        if (!state.stopped) Halt(index);
    }
    Destroy(index);
    return true;
}

void Routines::File(Frame root, WaitKind waited) {
    switch (waited) {
        case WaitKind::NextFrame:
            _nextFrame.Park(root);
            break;
        case WaitKind::EndOfFrame:
            _endOfFrame.Park(root);
            break;
        case WaitKind::Scaled:
            _scaled.Park({root, _suspension.until});
            break;
        case WaitKind::Realtime:
            _realtime.Park({root, _suspension.until});
            break;
        case WaitKind::Condition:
            _conditions.Park({root, _suspension.test, _suspension.predicate});
            break;
        case WaitKind::Routine: {
            const RoutineHandle self = HandleOf(StateOf(root).index);
            _slots[_suspension.target._index].awaited = true;
            _slots[self._index].waitsOnRoutine = true;
            _routineWaits.push_back({root, self, _suspension.target});
            break;
        }
        case WaitKind::Finished:
        case WaitKind::Halted:
            break;  // Ended has destroyed the routine already
    }
}

void Routines::Halt(uint32_t index) {
    Slot& slot = _slots[index];
    const RoutineHandle self = HandleOf(index);
    slot.stopped = true;
    State& state = StateOf(slot.root);
    state.stopped = true;
    state.innermost = _haltedStandIn._frame;
    UnlinkFromKey(index);
    if (slot.awaited) WakeWaitersOf(self);
    // A routine waiting on a handle sits in no pass, so nothing else would destroy it.
    if (slot.waitsOnRoutine) {
        DropWaitOf(self);
        Destroy(index);
    }
    ResumeReady();
}

void Routines::Destroy(uint32_t index) {
    Slot& slot = _slots[index];
    const Frame root = slot.root;
    UnlinkFromKey(index);
    const uint32_t nextGeneration = slot.generation + 1;
    slot = Slot();
    slot.generation = nextGeneration;
    _freeSlots.push_back(index);
    // Destructors of the routine's locals run here and may start or stop routines; the slot is
    // already free, so a Stop of this handle from one of them does nothing.
    root.destroy();
}

void Routines::ResumeReady() {
    if (_ready.empty() || _holdReady || _tearingDown) return;
    _holdReady = true;
    while (!_ready.empty()) {
        _ready.swap(_readyPass);
        for (const Frame root : _readyPass) {
            if (StateOf(root).stopped) {
                Drop(root);
            } else {
                Run(root);
            }
        }
        _readyPass.clear();
    }
    _holdReady = false;
}

void Routines::ReportException(uint32_t index, std::exception_ptr exception) const {
    try {
        std::rethrow_exception(exception);
    } catch (...) {
        LogEscapedException("Routine step", _slots[index].owner.Get());
    }
}

uint32_t Routines::AcquireSlot() {
    if (_freeSlots.empty()) {
        _slots.emplace_back();
        return static_cast<uint32_t>(_slots.size() - 1);
    }
    const uint32_t index = _freeSlots.back();
    _freeSlots.pop_back();
    return index;
}

void Routines::LinkToKey(uint32_t index) {
    Slot& slot = _slots[index];
    auto [head, inserted] = _keyHeads.try_emplace(slot.key, index);
    if (!inserted) {
        slot.nextOfKey = head->second;
        _slots[head->second].previousOfKey = index;
        head->second = index;
    }
    slot.linked = true;
}

void Routines::UnlinkFromKey(uint32_t index) {
    Slot& slot = _slots[index];
    if (!slot.linked) return;
    if (slot.previousOfKey != kNoSlot) {
        _slots[slot.previousOfKey].nextOfKey = slot.nextOfKey;
    } else if (slot.nextOfKey != kNoSlot) {
        _keyHeads.find(slot.key)->second = slot.nextOfKey;
    } else {
        _keyHeads.erase(slot.key);
    }
    if (slot.nextOfKey != kNoSlot) _slots[slot.nextOfKey].previousOfKey = slot.previousOfKey;
    slot.previousOfKey = kNoSlot;
    slot.nextOfKey = kNoSlot;
    slot.linked = false;
}

void Routines::WakeWaitersOf(RoutineHandle target) {
    std::size_t kept = 0;
    for (const RoutineWait& wait : _routineWaits) {
        if (wait.target == target) {
            _slots[wait.waiter._index].waitsOnRoutine = false;
            _ready.push_back(wait.root);
        } else {
            _routineWaits[kept++] = wait;
        }
    }
    _routineWaits.resize(kept);
}

void Routines::DropWaitOf(RoutineHandle waiter) {
    std::erase_if(_routineWaits, [&](const RoutineWait& wait) { return wait.waiter == waiter; });
}

}  // namespace engine
