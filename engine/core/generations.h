#pragma once
// The generation words that weak handles (handle.h) read. Stores take them in blocks and give them
// back when they go; a block is never freed, so a handle that outlives its store (a world that is
// gone) still reads a word, one that has moved past the generation it expects.

#include <cstddef>
#include <cstdint>

namespace engine {

class Generations {
public:
    // `count` words, each above every generation it held before (1 in a new block).
    static uint32_t* Acquire(std::size_t count);
    // The caller has moved every word past the generations it handed out.
    static void Release(uint32_t* block, std::size_t count);
};

}  // namespace engine
