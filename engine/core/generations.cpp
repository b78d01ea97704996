/*
 * Lends out blocks of generation words from one pool for the whole process. Acquire reuses a free
 * block or allocates a new one, and Release only puts the block on the free list, both under the
 * pool's mutex.
 */
#include "engine/core/generations.h"

#include <algorithm>
#include <mutex>
#include <utility>
#include <vector>

namespace engine {
namespace {

struct Pool {
    std::mutex mutex;
    std::vector<std::pair<uint32_t*, std::size_t>> free;
};

// Never destroyed: handles in static storage may still read their words while the process ends.
Pool& ThePool() {
    static Pool* pool = new Pool;
    return *pool;
}

}  // namespace

uint32_t* Generations::Acquire(std::size_t count) {
    Pool& pool = ThePool();
    const std::lock_guard lock(pool.mutex);
    // Only an exact size fits: a free block of 64 does not serve a request for 32.
    const auto fits = std::find_if(pool.free.begin(), pool.free.end(),
                                   [count](const auto& block) { return block.second == count; });
    if (fits == pool.free.end()) {
        auto* block = new uint32_t[count];
        std::fill_n(block, count, 1u);
        return block;
    }
    // The words keep their values, so old handles to this block stay dead.
    uint32_t* block = fits->first;
    pool.free.erase(fits);
    return block;
}

void Generations::Release(uint32_t* block, std::size_t count) {
    Pool& pool = ThePool();
    const std::lock_guard lock(pool.mutex);
    pool.free.emplace_back(block, count);
}

}  // namespace engine
