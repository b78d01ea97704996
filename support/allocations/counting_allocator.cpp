/*
 * Replaces the global new and delete operators to keep two totals: allocations made, which only
 * grows, and bytes in use, which falls again on release. The new forms go through Allocate, the
 * delete forms through Release.
 */
#include "support/allocations/counting_allocator.h"

#include <atomic>
#include <cstdlib>
#include <malloc.h>
#include <new>

namespace {

std::atomic<uint64_t> g_allocations{0};
std::atomic<int64_t> g_bytes{0};

void* Allocate(std::size_t size, std::size_t alignment) {
    // aligned_alloc is given a multiple of the alignment: 100 bytes at 64 become 128. malloc(0)
    // may return null, which would look like a failure, so it gets 1.
    void* p = alignment > alignof(std::max_align_t) ? std::aligned_alloc(alignment, (size + alignment - 1) / alignment * alignment)
                                                    : std::malloc(size == 0 ? 1 : size);
    if (p == nullptr) throw std::bad_alloc();
    g_allocations.fetch_add(1, std::memory_order_relaxed);
    g_bytes.fetch_add(static_cast<int64_t>(malloc_usable_size(p)), std::memory_order_relaxed);
    return p;
}

void Release(void* p) {
    if (p == nullptr) return;
    // The usable size is read on both sides, so the amounts match even when delete is given no
    // size. It must be read before the free.
    g_bytes.fetch_sub(static_cast<int64_t>(malloc_usable_size(p)), std::memory_order_relaxed);
    std::free(p);
}

}  // namespace

namespace allocation_support {
// Two separate loads, so another thread may allocate between them.
AllocationCounts CurrentAllocations() { return {g_allocations.load(), g_bytes.load()}; }
}  // namespace allocation_support

// GCC pairs the inlined malloc of the replaced operator new with this free and warns of a
// mismatch that is not there: both sides of the replacement are ours.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
void* operator new(std::size_t size) { return Allocate(size, alignof(std::max_align_t)); }
void* operator new[](std::size_t size) { return Allocate(size, alignof(std::max_align_t)); }
void* operator new(std::size_t size, std::align_val_t a) { return Allocate(size, static_cast<std::size_t>(a)); }
void* operator new[](std::size_t size, std::align_val_t a) { return Allocate(size, static_cast<std::size_t>(a)); }
// Callers of this form expect null on failure, so the exception stops here.
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
    try {
        return Allocate(size, alignof(std::max_align_t));
    } catch (...) {
        return nullptr;
    }
}
void operator delete(void* p) noexcept { Release(p); }
void operator delete[](void* p) noexcept { Release(p); }
void operator delete(void* p, std::size_t) noexcept { Release(p); }
void operator delete[](void* p, std::size_t) noexcept { Release(p); }
void operator delete(void* p, std::align_val_t) noexcept { Release(p); }
void operator delete[](void* p, std::align_val_t) noexcept { Release(p); }
void operator delete(void* p, std::size_t, std::align_val_t) noexcept { Release(p); }
void operator delete[](void* p, std::size_t, std::align_val_t) noexcept { Release(p); }
#pragma GCC diagnostic pop
