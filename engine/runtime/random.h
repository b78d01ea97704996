#pragma once
// The running runtime's seeded random source, for code that holds no world.

#include "engine/runtime/runtime.h"

namespace engine {

class Random {
public:
    // Integer in [minInclusive, maxExclusive); minInclusive when the range is empty.
    static int32_t Range(int32_t minInclusive, int32_t maxExclusive) {
        return Runtime::Current().GetRandom().Range(minInclusive, maxExclusive);
    }
    // Float in [minInclusive, maxInclusive]; the bounds may come in either order.
    static float Range(float minInclusive, float maxInclusive) {
        return Runtime::Current().GetRandom().Range(minInclusive, maxInclusive);
    }
    static float Value() { return Runtime::Current().GetRandom().Value(); }
    static void Seed(uint64_t seed) { Runtime::Current().GetRandom().Seed(seed); }
};

}  // namespace engine
