#pragma once
// The running runtime's seeded random source, for code that holds no world.

#include <cstdint>

namespace engine {

class Random {
public:
    // Integer in [minInclusive, maxExclusive); minInclusive when the range is empty.
    static int32_t Range(int32_t minInclusive, int32_t maxExclusive);
    // Float in [minInclusive, maxInclusive]; the bounds may come in either order.
    static float Range(float minInclusive, float maxInclusive);
    static float Value();
    static void Seed(uint64_t seed);
};

}  // namespace engine
