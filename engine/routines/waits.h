#pragma once
// What a routine can co_await, and exactly when each wait ends.
//
// "Frame N" runs from BeginFrame(N) to BeginFrame(N + 1); T and U are the scaled and unscaled
// times BeginFrame(N) was given. For a wait taken during frame N:
//
//   co_await NextFrame()               resumes in frame N+1's routine phase.
//   co_await EndOfFrame()              resumes in the first end-of-frame phase that starts after the
//                                      wait was taken: frame N's, or frame N+1's when taken inside
//                                      (or after) frame N's end-of-frame phase.
//   co_await WaitSeconds(s)            resumes in the first routine phase of a later frame whose
//                                      scaled time is >= T + s. So s <= 0 acts as NextFrame, and at
//                                      time scale 0 the wait goes on until time moves again.
//   co_await WaitSecondsRealtime(s)    the same, against unscaled time U + s.
//   co_await WaitUntil(predicate)      tests the predicate once per routine phase from frame N+1 on
//                                      (never while taking the wait) and resumes in the first phase
//                                      where it returns true.
//   co_await Child()                   see Routine::operator co_await: Child runs at once, and this
//                                      routine resumes in the same step as soon as Child returns.
//   co_await handle                    resumes right after the routine named by `handle` ends, however
//                                      it ends, inside the call that ended it (a phase, Stop,
//                                      StopAll); goes on at once when it has already ended.

#include <cmath>
#include <stdexcept>
#include <type_traits>
#include <utility>

#include "engine/routines/routines.h"

namespace engine {

// The wait a step that names no other wait ends on, so taking it writes nothing.
struct NextFrame {
    bool await_ready() const noexcept { return false; }
    void await_suspend(std::coroutine_handle<Routine::promise_type>) const noexcept {}
    void await_resume() const noexcept {}
};

struct EndOfFrame {
    bool await_ready() const noexcept { return false; }
    void await_suspend(std::coroutine_handle<Routine::promise_type> frame) const {
        frame.promise().Service().Await(Routines::WaitKind::EndOfFrame);
    }
    void await_resume() const noexcept {}
};

class WaitSeconds {
public:
    explicit WaitSeconds(float seconds) : _seconds(CheckedSeconds(seconds)) {}

    bool await_ready() const noexcept { return false; }
    void await_suspend(std::coroutine_handle<Routine::promise_type> frame) const {
        frame.promise().Service().AwaitTime(Routines::WaitKind::Scaled, _seconds);
    }
    void await_resume() const noexcept {}

private:
    friend class WaitSecondsRealtime;
    static float CheckedSeconds(float seconds) {
        if (std::isnan(seconds)) throw std::invalid_argument("routines: a wait was given NaN seconds");
        return seconds;
    }
    float _seconds;
};

class WaitSecondsRealtime {
public:
    explicit WaitSecondsRealtime(float seconds) : _seconds(WaitSeconds::CheckedSeconds(seconds)) {}

    bool await_ready() const noexcept { return false; }
    void await_suspend(std::coroutine_handle<Routine::promise_type> frame) const {
        frame.promise().Service().AwaitTime(Routines::WaitKind::Realtime, _seconds);
    }
    void await_resume() const noexcept {}

private:
    float _seconds;
};

// The predicate is kept inside this awaiter, which lives in the waiting routine's frame, so the
// wait allocates nothing. It must be trivially destructible: GCC 12 destroys the members of a
// temporary closure inside a co_await expression twice. Capture by reference, or name a predicate
// that owns things and pass std::ref(predicate).
template <class Predicate>
class WaitUntil {
    static_assert(
        std::is_trivially_destructible_v<Predicate>,
        "WaitUntil needs a trivially destructible predicate: capture by reference or pass std::ref");

public:
    explicit WaitUntil(Predicate predicate) : _predicate(std::move(predicate)) {}

    bool await_ready() const noexcept { return false; }
    void await_suspend(std::coroutine_handle<Routine::promise_type> frame) {
        frame.promise().Service().AwaitCondition(&Test, &_predicate);
    }
    void await_resume() const noexcept {}

private:
    static bool Test(void* predicate) { return static_cast<bool>((*static_cast<Predicate*>(predicate))()); }
    Predicate _predicate;
};

struct RoutineHandleAwaiter {
    RoutineHandle target;

    bool await_ready() const noexcept { return false; }
    bool await_suspend(std::coroutine_handle<Routine::promise_type> frame) const {
        return frame.promise().Service().AwaitRoutine(frame, target);
    }
    void await_resume() const noexcept {}
};

inline RoutineHandleAwaiter operator co_await(RoutineHandle handle) {
    return {handle};
}

}  // namespace engine
