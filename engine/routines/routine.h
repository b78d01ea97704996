#pragma once
// A routine is a C++20 coroutine that the frame loop steps: write `engine::Routine Fly() { ...
// co_await engine::NextFrame(); ... }`, start it with Routines::Start, and co_await the waits in
// engine/routines/waits.h. Its frame comes from the FramePool, not from a fresh heap allocation.

#include <coroutine>
#include <cstddef>
#include <cstdint>
#include <stdexcept>
#include <utility>

namespace engine {

class Routines;

// Names one started routine. It stays safe to use after the routine has ended: it then reads as
// not running, even once its slot serves a newer routine.
class RoutineHandle {
public:
    RoutineHandle() = default;
    friend bool operator==(const RoutineHandle&, const RoutineHandle&) = default;

private:
    friend class Routines;
    RoutineHandle(uint32_t index, uint32_t generation) : _index(index), _generation(generation) {}

    uint32_t _index = 0;
    uint32_t _generation = 0;  // 0 never names a routine
};

class Routine {
public:
    class promise_type;
    class Awaiter;

    Routine(Routine&& other) noexcept : _frame(std::exchange(other._frame, {})) {}
    Routine& operator=(Routine&& other) noexcept;
    Routine(const Routine&) = delete;
    Routine& operator=(const Routine&) = delete;
    // A routine that was never started (or awaited to its end) is destroyed with its value.
    ~Routine();

    // `co_await Child()` runs Child at once as a sub-routine of the awaiting routine, on the same
    // handle and owner; the awaiting routine resumes when Child returns, and Child's exception is
    // rethrown at the co_await.
    Awaiter operator co_await() &&;

private:
    friend class Routines;
    using Frame = std::coroutine_handle<promise_type>;
    explicit Routine(Frame frame) : _frame(frame) {}

    Frame _frame;
};

// Every frame stays small (a frame the resume path walks over is memory it reads): what only a
// started routine needs sits in its own frame, and a sub-routine reaches it through the frames
// that await it.
class Routine::promise_type {
public:
    Routine get_return_object() noexcept { return Routine(Frame::from_promise(*this)); }
    std::suspend_always initial_suspend() const noexcept { return {}; }
    auto final_suspend() const noexcept { return FinalAwaiter{}; }
    void return_void() const noexcept {}
    // Hands the exception to the service, which passes it on to where the step returns.
    void unhandled_exception() const noexcept;

    static void* operator new(std::size_t size);
    static void operator delete(void* frame, std::size_t size) noexcept;

    // The service that steps this frame.
    Routines& Service() const { return *_service; }

private:
    friend class Routine;
    friend class Routines;

    // A sub-routine hands control straight back to the routine awaiting it; a started routine
    // stops here so that the service sees it has ended.
    struct FinalAwaiter {
        bool await_ready() const noexcept { return false; }
        std::coroutine_handle<> await_suspend(Frame frame) const noexcept;
        void await_resume() const noexcept {}
    };

    // What the service reads on every resume, kept in the started routine's own frame (which the
    // resume touches anyway) rather than in a table of its own.
    struct State {
        // The frame a resume continues: the root, the sub-routine it awaits, or, once the routine
        // is stopped, the service's halted stand-in. Nothing moves it off the stand-in again, or a
        // stopped routine would run again.
        Frame innermost;
        uint32_t index = 0;  // of the routine's slot in the service
        bool stopped = false;
    };

    // The started routine's frame this one runs for.
    Frame Root() {
        Frame frame = Frame::from_promise(*this);
        while (frame.promise()._awaiting) frame = frame.promise()._awaiting;
        return frame;
    }

    Routines* _service = nullptr;
    Frame _awaiting;  // empty in a started routine's frame
    State _state;     // read in a started routine's frame only
};

class Routine::Awaiter {
public:
    bool await_ready() const noexcept { return false; }
    Frame await_suspend(Frame parent) const noexcept {
        promise_type& promise = _child.promise();
        promise._service = parent.promise()._service;
        promise._awaiting = parent;
        promise_type::State& root = parent.promise().Root().promise()._state;
        if (!root.stopped) root.innermost = _child;
        return _child;
    }
    void await_resume() const;

private:
    friend class Routine;
    explicit Awaiter(Frame child) : _child(child) {}

    Frame _child;
};

inline Routine::Awaiter Routine::operator co_await() && {
    if (!_frame || _frame.done())
        throw std::logic_error("routines: awaited a routine that was already started or awaited");
    return Awaiter(_frame);
}

}  // namespace engine
