/*
 * Forwards to the one random source the current runtime owns, so callers here share a sequence
 * with the runtime's other users, and Seed changes what they all draw next.
 */
#include "engine/runtime/random.h"

#include "engine/core/random.h"
#include "engine/runtime/runtime.h"

namespace engine {
namespace {
RandomSource& Source() { return Runtime::Current().GetRandom(); }
}  // namespace

int32_t Random::Range(int32_t minInclusive, int32_t maxExclusive) { return Source().Range(minInclusive, maxExclusive); }
float Random::Range(float minInclusive, float maxInclusive) { return Source().Range(minInclusive, maxInclusive); }
float Random::Value() { return Source().Value(); }
void Random::Seed(uint64_t seed) { Source().Seed(seed); }

}  // namespace engine
