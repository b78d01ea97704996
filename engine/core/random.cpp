/*
 * Maps raw 64-bit engine output onto integer and float ranges.
 */
#include "engine/core/random.h"

#include <algorithm>

namespace engine {

int32_t RandomSource::Range(int32_t minInclusive, int32_t maxExclusive) {
    // An empty range returns before drawing, so it leaves the sequence where it was.
    if (maxExclusive <= minInclusive) return minInclusive;
    // The distribution includes both ends, hence the minus one: Range(0, 3) yields 0, 1 or 2.
    std::uniform_int_distribution<int64_t> dist(minInclusive, static_cast<int64_t>(maxExclusive) - 1);
    return static_cast<int32_t>(dist(_engine));
}

float RandomSource::Range(float minInclusive, float maxInclusive) {
    const float lo = std::min(minInclusive, maxInclusive);
    const float hi = std::max(minInclusive, maxInclusive);
    // 24 bits give every representable step of [0, 1] with both ends reachable.
    const uint64_t bits = _engine() >> 40;
    const float unit = static_cast<float>(bits) / static_cast<float>((1u << 24) - 1);
    return lo + (hi - lo) * unit;
}

}  // namespace engine
