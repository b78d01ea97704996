#include "engine/routines/routine.h"

#include "engine/routines/frame_pool.h"

namespace engine {

Routine& Routine::operator=(Routine&& other) noexcept {
    if (this != &other) {
        if (_frame) _frame.destroy();
        _frame = std::exchange(other._frame, {});
    }
    return *this;
}

Routine::~Routine() {
    if (_frame) _frame.destroy();
}

// Never inlined, not even across files: inside a routine's resume function the pool's code would
// claim registers that every resume then saves and restores.
[[gnu::noinline]] void* Routine::promise_type::operator new(std::size_t size) {
    return FramePool::Shared().Allocate(size);
}

[[gnu::noinline]] void Routine::promise_type::operator delete(void* frame, std::size_t size) noexcept {
    FramePool::Shared().Release(frame, size);
}

}  // namespace engine
