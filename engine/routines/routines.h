#pragma once
// The routine service the runtime owns: starts routines on an owner, stops them by handle or by
// owner, and resumes the waiting ones in the frame loop's two routine phases. When each wait ends
// is written down in engine/routines/waits.h. Main thread only.

#include <cstdint>
#include <exception>
#include <memory_resource>
#include <unordered_map>
#include <utility>
#include <vector>

#include "engine/core/handle.h"
#include "engine/routines/routine.h"
#include "engine/routines/wait_list.h"

namespace engine {

using RoutineOwnerKey = const void*;

// Whose routine it is. Start refuses an owner whose `object` is not alive; from then on the
// routine runs until it ends or is stopped, and the service never reads the owner again but through
// its handle, to name it when a step fails. So an
// owner stops its key (StopAll) before it dies: a routine, or its WaitUntil condition, may read
// it. The component layer passes the component as the object and as the key, and the runtime
// stops that key when the component's object is deactivated or destroyed.
struct RoutineOwner {
    Ref<Object> object;
    RoutineOwnerKey key = nullptr;
};

// A routine runs until it returns, fails or is stopped; its owner's death alone stops nothing (see
// RoutineOwner). An exception that escapes a routine step (or a WaitUntil condition) is logged as
// an error naming the owner and ends that routine; the phase carries on with the others.
class Routines {
public:
    Routines();
    Routines(const Routines&) = delete;
    Routines& operator=(const Routines&) = delete;
    // Destroys every routine that has not ended, without resuming any of them.
    ~Routines();

    // Runs the routine's first step at once, inside Start. An owner that is not alive runs nothing;
    // the handle then reads as not running, as it does when the first step already ends the routine.
    RoutineHandle Start(const RoutineOwner& owner, Routine routine);

    // Ends the routine at once: it reads as not running, is never resumed again, leaves its owner
    // key, and routines awaiting its handle resume before Stop returns. An ended routine is left
    // alone. Its frame, with the locals in it, is destroyed by whoever holds it next: the step
    // that is on the call stack, or the next pass over the wait it sits in. A routine stopped
    // during its own step finishes that step up to its next wait; when a pass ran that step and
    // the wait is of the kind that pass serves, the frame waits there for the pass's next run.
    void Stop(RoutineHandle handle);
    // Stops every routine started with this owner key. Routines waiting on their handles resume
    // only after all of them have ended.
    void StopAll(RoutineOwnerKey key);
    bool IsRunning(RoutineHandle handle) const;

    // The frame loop calls these, in this order, every frame:
    // at the start of the frame, with the clocks that hold for the whole frame;
    void BeginFrame(float scaledTime, float unscaledTime);
    // in the routine phase: waits for the next frame, then scaled-time waits, realtime waits and
    // conditions. Within a kind, routines that were already waiting at the last pass keep their
    // order, and those that started waiting since follow in the order they started;
    void ResumeFramePhase();
    // at the end of the frame: waits for the end of the frame.
    void ResumeEndOfFramePhase();

private:
    friend struct EndOfFrame;
    friend class WaitSeconds;
    friend class WaitSecondsRealtime;
    template <class Predicate>
    friend class WaitUntil;
    friend struct RoutineHandleAwaiter;

    using Frame = std::coroutine_handle<Routine::promise_type>;
    using State = Routine::promise_type::State;
    friend class Routine::promise_type;
    friend struct Routine::promise_type::FinalAwaiter;
    friend class Routine::Awaiter;
    static constexpr uint32_t kNoSlot = UINT32_MAX;

    // Finished: the step returned from the routine (set by its final suspension). Halted: the
    // step resumed the halted stand-in in place of a stopped routine.
    enum class WaitKind : uint8_t {
        NextFrame,
        EndOfFrame,
        Scaled,
        Realtime,
        Condition,
        Routine,
        Finished,
        Halted
    };

    // The wait a routine step ended on. It reads NextFrame between steps, which is what
    // `co_await NextFrame()` leaves behind: the commonest wait writes nothing. Other waits (and the
    // end of a routine) write their kind just before the routine suspends, and the code that
    // resumed the routine sets it back right after. A step that resumes other routines (Start, a
    // Stop that wakes waiters) finds it set back when it goes on, so one record serves every nesting.
    struct Suspension {
        WaitKind kind = WaitKind::NextFrame;
        float until = 0.0f;
        bool (*test)(void* predicate) = nullptr;
        void* predicate = nullptr;  // lives in the awaiting frame for as long as it waits
        RoutineHandle target;
    };

    // Wait list entries name the started routine's frame; its state sits in that frame, and a
    // resume continues the sub-routine the state names.
    struct Timed {
        Frame root;
        float until;
    };
    struct Condition {
        Frame root;
        bool (*test)(void* predicate);
        void* predicate;
    };
    // Names the waiter by handle too, so that no frame is read while ending routines.
    struct RoutineWait {
        Frame root;
        RoutineHandle waiter;
        RoutineHandle target;
    };
    static Frame RootOf(Frame root) { return root; }
    static Frame RootOf(const Timed& timed) { return timed.root; }
    static Frame RootOf(const Condition& condition) { return condition.root; }
    static State& StateOf(Frame root) { return root.promise()._state; }

    // A routine's bookkeeping outside the resume path. A stopped routine keeps its slot until
    // its frame is destroyed, which waits for whoever holds the frame: the step on the call stack,
    // or the pass over the wait list that holds it.
    struct Slot {
        uint32_t generation = 1;
        bool stopped = false;
        bool linked = false;  // in its key's list
        bool waitsOnRoutine = false;
        bool awaited = false;  // some routine has waited on its handle
        Frame root;
        RoutineOwnerKey key = nullptr;
        Ref<Object> owner;  // only to name it when the routine fails
        uint32_t previousOfKey = kNoSlot;
        uint32_t nextOfKey = kNoSlot;
    };
    enum class Readiness { Resume, Keep, Dropped };

    void Await(WaitKind kind) { _suspension.kind = kind; }
    void AwaitTime(WaitKind kind, float seconds) {
        Await(kind);
        _suspension.until = (kind == WaitKind::Scaled ? _scaledNow : _unscaledNow) + seconds;
    }
    void AwaitCondition(bool (*test)(void*), void* predicate) {
        Await(WaitKind::Condition);
        _suspension.test = test;
        _suspension.predicate = predicate;
    }
    // False when the target has already ended, so the waiter goes on at once.
    bool AwaitRoutine(Frame frame, RoutineHandle target);

    RoutineHandle HandleOf(uint32_t index) const { return {index, _slots[index].generation}; }
    bool IsCurrent(RoutineHandle handle) const {
        return handle._index < _slots.size() && _slots[handle._index].generation == handle._generation;
    }
    // Halt points a stopped routine here, so a pass over the next-frame or end-of-frame waits
    // resumes every entry untested: a stopped one ends its step as Halted, which sends it to
    // Ended. Every resume sets the wait to Halted and suspends again.
    static Routine HaltedStandIn();
    // Destroys a stopped routine taken from a wait.
    void Drop(Frame root);
    // Runs one step and files the routine under the wait it ended on.
    void Run(Frame root);
    // Runs one step; the record then says which wait it ended on.
    static void Resume(Frame root) { StateOf(root).innermost.resume(); }
    // Reads the wait a step ended on and sets the record back to NextFrame (its other fields stay
    // for File).
    WaitKind TakeWait() { return std::exchange(_suspension.kind, WaitKind::NextFrame); }
    // After a step: destroys the routine when it has ended: it returned or failed, or it is
    // stopped (during the step, or before it when the step was the halted stand-in's).
    bool Ended(Frame root, WaitKind waited);
    void File(Frame root, WaitKind waited);
    // Ends a routine at once: it reads as stopped, leaves its key and wakes its waiters. Its frame
    // is destroyed here only when no one holds it.
    void Halt(uint32_t index);
    void Destroy(uint32_t index);
    void ResumeReady();
    void ReportException(uint32_t index, std::exception_ptr exception) const;

    template <class Entry, class Ready>
    void Pass(WaitList<Entry>& list, WaitKind kind, Ready ready);
    Readiness Test(const Condition& condition);
    void EnterPhase(const char* phase);

    uint32_t AcquireSlot();
    void LinkToKey(uint32_t index);
    void UnlinkFromKey(uint32_t index);
    void WakeWaitersOf(RoutineHandle target);
    void DropWaitOf(RoutineHandle waiter);

    std::vector<Slot> _slots;
    std::vector<uint32_t> _freeSlots;
    std::pmr::unsynchronized_pool_resource _keyMemory;
    std::pmr::unordered_map<RoutineOwnerKey, uint32_t> _keyHeads{&_keyMemory};

    Suspension _suspension;
    Routine _haltedStandIn;
    // Thrown out of a routine or sub-routine, until the code its step returns to takes it.
    std::exception_ptr _escaped;
    WaitList<Frame> _nextFrame;
    WaitList<Frame> _endOfFrame;
    WaitList<Timed> _scaled;
    WaitList<Timed> _realtime;
    WaitList<Condition> _conditions;
    std::vector<RoutineWait> _routineWaits;
    std::vector<Frame> _ready;  // waiters whose routine has ended, resumed before control leaves us
    std::vector<Frame> _readyPass;

    float _scaledNow = 0.0f;
    float _unscaledNow = 0.0f;
    bool _inPhase = false;
    bool _holdReady = false;
    bool _tearingDown = false;
};

}  // namespace engine
