#pragma once
// Memory for routine frames: blocks are recycled by size class, so starting a routine allocates
// from the heap only until the pool has seen as many frames of that size as were ever alive at once.
// Blocks of a class are carved from shared chunks, so routines started together sit together in
// memory and a phase that resumes them in order walks memory in order. Chunks start on a cache
// line, so a frame spans no more lines than its size needs. Main thread only.

#include <array>
#include <cstddef>
#include <new>
#include <vector>

namespace engine {

class FramePool {
public:
    // The pool behind every Routine frame. It is never destroyed, so frames may still be released
    // while static objects are torn down at exit.
    static FramePool& Shared();

    void* Allocate(std::size_t size);
    // `size` must be the size the block was allocated with.
    void Release(void* block, std::size_t size) noexcept;

private:
    static constexpr std::size_t kGranule = 16;      // the alignment operator new guarantees
    static constexpr std::size_t kClassCount = 256;  // blocks up to 4 KiB are pooled, larger ones are not
    static constexpr std::size_t kFirstChunkBlocks = 8;
    static constexpr std::size_t kLargestChunk = 64 * 1024;
    static constexpr std::align_val_t kChunkAlignment{64};

    struct SizeClass {
        std::vector<void*> free;
        char* carve = nullptr;  // the unused rest of the newest chunk
        std::size_t carveLeft = 0;
        std::size_t nextChunk = 0;
    };

    static std::size_t ClassOf(std::size_t size) { return (size + kGranule - 1) / kGranule - 1; }
    static std::size_t BlockSize(std::size_t sizeClass) { return (sizeClass + 1) * kGranule; }
    void* Carve(SizeClass& sizeClass, std::size_t blockSize);

    std::array<SizeClass, kClassCount> _classes;
    std::vector<void*> _chunks;
};

}  // namespace engine
