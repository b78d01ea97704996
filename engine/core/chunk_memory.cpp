/*
 * Serves requests from separate heap allocations while the running total fits in 2 MiB, or when
 * one request exceeds that, and otherwise cuts them in sequence from 2 MiB blocks. The destructor
 * frees both kinds from one list.
 */
#include "engine/core/chunk_memory.h"

#include <new>

#if defined(__linux__)
#include <sys/mman.h>
#endif

namespace engine {
namespace {

constexpr std::size_t kHugePage = std::size_t{2} << 20;
constexpr std::size_t kCacheLine = 64;

}  // namespace

ChunkMemory::~ChunkMemory() {
    for (const Allocation& a : _allocations) ::operator delete(a.memory, std::align_val_t{a.alignment});
}

void* ChunkMemory::Take(std::size_t bytes, std::size_t alignment) {
    if (_taken + bytes <= kHugePage || bytes > kHugePage) {
        alignment = alignment < kCacheLine ? kCacheLine : alignment;
        void* memory = ::operator new(bytes, std::align_val_t{alignment});
        _allocations.push_back({memory, alignment});
        _taken += bytes;
        return memory;
    }
    // Padding to the next aligned address: at 100 with alignment 64, (64 - 36) % 64 = 28, giving
    // 128.
    const std::size_t skip = (alignment - reinterpret_cast<std::size_t>(_next) % alignment) % alignment;
    if (_next == nullptr || _left < skip + bytes) {
        void* block = ::operator new(kHugePage, std::align_val_t{kHugePage});
        _allocations.push_back({block, kHugePage});
#if defined(__linux__) && defined(MADV_HUGEPAGE)
        // Advice only: where huge pages are off the block works as ordinary pages.
        madvise(block, kHugePage, MADV_HUGEPAGE);
#endif
        _next = static_cast<std::byte*>(block);
        _left = kHugePage;
        // Recurses only once: the fresh block is aligned, so skip is 0 and the request fits.
        return Take(bytes, alignment);
    }
    void* memory = _next + skip;
    _next += skip + bytes;
    _left -= skip + bytes;
    _taken += bytes;
    return memory;
}

}  // namespace engine
