#include "engine/core/random.h"

#include <algorithm>

namespace engine {
namespace {

struct Wide {
    uint64_t high;
    uint64_t low;
};

// Full 128-bit product by 32-bit halves: __int128 is an extension that -Wpedantic refuses.
Wide Multiply(uint64_t a, uint64_t b) {
    const uint64_t aLow = a & 0xffffffffu, aHigh = a >> 32;
    const uint64_t bLow = b & 0xffffffffu, bHigh = b >> 32;
    const uint64_t lowLow = aLow * bLow;
    const uint64_t highLow = aHigh * bLow;
    const uint64_t lowHigh = aLow * bHigh;
    const uint64_t middle = (lowLow >> 32) + (highLow & 0xffffffffu) + (lowHigh & 0xffffffffu);
    return {aHigh * bHigh + (highLow >> 32) + (lowHigh >> 32) + (middle >> 32),
            (middle << 32) | (lowLow & 0xffffffffu)};
}

}  // namespace

// Multiply-and-reject (Lemire): the high word of draw × span is uniform once the draws whose low
// word falls under 2^64 mod span are thrown away. The draws and the rejections are those of
// libstdc++'s uniform_int_distribution over a 64-bit engine, so native runs keep their games,
// and every standard library now plays the same one.
int32_t RandomSource::Range(int32_t minInclusive, int32_t maxExclusive) {
    if (maxExclusive <= minInclusive) return minInclusive;
    const uint64_t span = static_cast<uint64_t>(static_cast<int64_t>(maxExclusive) - minInclusive);
    Wide product = Multiply(_engine(), span);
    if (product.low < span) {
        const uint64_t threshold = (0 - span) % span;
        while (product.low < threshold) product = Multiply(_engine(), span);
    }
    return static_cast<int32_t>(minInclusive + static_cast<int64_t>(product.high));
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
