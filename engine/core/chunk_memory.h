#pragma once
// Memory for the chunks of one growing store, freed all at once with it. Once a store holds more
// than a huge page, its chunks come from blocks the size of one, asked of the system to be
// backed by huge pages: a frame walking 100,000 objects otherwise misses the address cache on
// most of them. A small store keeps ordinary allocations, so a small world stays small.

#include <cstddef>
#include <vector>

namespace engine {

class ChunkMemory {
public:
    ChunkMemory() = default;
    ChunkMemory(const ChunkMemory&) = delete;
    ChunkMemory& operator=(const ChunkMemory&) = delete;
    ~ChunkMemory();

    // Uninitialised memory for `bytes`, aligned to `alignment` (at most a cache line).
    void* Take(std::size_t bytes, std::size_t alignment);

private:
    struct Allocation {
        void* memory;
        std::size_t alignment;
    };

    std::vector<Allocation> _allocations;
    std::size_t _taken = 0;
    std::byte* _next = nullptr;
    std::size_t _left = 0;
};

}  // namespace engine
