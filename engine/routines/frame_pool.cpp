#include "engine/routines/frame_pool.h"

#include <sanitizer/asan_interface.h>

#include <algorithm>
#include <new>

namespace engine {

FramePool& FramePool::Shared() {
    static FramePool& pool = *new FramePool;
    return pool;
}

void* FramePool::Allocate(std::size_t size) {
    const std::size_t index = ClassOf(size);
    if (index >= kClassCount) return ::operator new(size);
    SizeClass& sizeClass = _classes[index];
    const std::size_t blockSize = BlockSize(index);
    if (sizeClass.free.empty()) return Carve(sizeClass, blockSize);
    void* block = sizeClass.free.back();
    sizeClass.free.pop_back();
    ASAN_UNPOISON_MEMORY_REGION(block, blockSize);
    return block;
}

void FramePool::Release(void* block, std::size_t size) noexcept {
    const std::size_t index = ClassOf(size);
    if (index >= kClassCount) {
        ::operator delete(block);
        return;
    }
    try {
        _classes[index].free.push_back(block);
    } catch (const std::bad_alloc&) {
        return;  // the block stays in its chunk, unused; losing it beats failing a destruction
    }
    // A stale pointer into a recycled frame still trips AddressSanitizer.
    ASAN_POISON_MEMORY_REGION(block, BlockSize(index));
}

void* FramePool::Carve(SizeClass& sizeClass, std::size_t blockSize) {
    if (sizeClass.carveLeft < blockSize) {
        // Chunks grow with use, so a class that holds a few frames costs a few blocks.
        const std::size_t blocks = std::max(kFirstChunkBlocks, sizeClass.nextChunk);
        const std::size_t chunkSize = std::max(blockSize, std::min(blocks * blockSize, kLargestChunk));
        _chunks.reserve(_chunks.size() + 1);
        sizeClass.carve = static_cast<char*>(::operator new(chunkSize, kChunkAlignment));
        _chunks.push_back(sizeClass.carve);
        sizeClass.carveLeft = chunkSize;
        sizeClass.nextChunk = blocks * 2;
        ASAN_POISON_MEMORY_REGION(sizeClass.carve, chunkSize);
    }
    void* block = sizeClass.carve;
    sizeClass.carve += blockSize;
    sizeClass.carveLeft -= blockSize;
    ASAN_UNPOISON_MEMORY_REGION(block, blockSize);
    return block;
}

}  // namespace engine
