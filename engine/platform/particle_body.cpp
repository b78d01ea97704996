#include "engine/platform/particle_body.h"

#include <algorithm>
#include <cmath>

namespace engine {
namespace {

uint32_t Hash(uint32_t x) {
    x ^= x >> 16;
    x *= 0x7feb352dU;
    x ^= x >> 15;
    x *= 0x846ca68bU;
    x ^= x >> 16;
    return x;
}

// A float in [0, 1) from the particle's seed, index and a channel.
float Unit(uint32_t seed, uint32_t index, uint32_t channel) {
    return static_cast<float>(Hash(seed ^ Hash(index * 4u + channel)) >> 8) / 16777216.0f;
}

Vector3 InUnitSphere(uint32_t seed, uint32_t index) {
    const float z = Unit(seed, index, 0) * 2.0f - 1.0f;
    const float angle = Unit(seed, index, 1) * 6.2831853f;
    const float r = std::cbrt(Unit(seed, index, 2));
    const float ring = std::sqrt(std::max(0.0f, 1.0f - z * z));
    return Vector3(ring * std::cos(angle), ring * std::sin(angle), z) * r;
}

// The stream's particles are numbered from 1 in birth order, one every 1 / rate seconds; a
// stream faster than maxParticles / lifetime is slowed so that no more than that live at once.
float StreamRate(const ParticleSettings& s) {
    if (s.lifetime <= 0.0f) return 0.0f;
    return std::clamp(s.emissionRate, 0.0f, static_cast<float>(std::max(0, s.maxParticles)) / s.lifetime);
}

struct AliveRange {
    int burst = 0;      // burst particles alive (indices 0 .. burst - 1)
    int64_t first = 0;  // stream particles alive: first .. last inclusive
    int64_t last = -1;
};

AliveRange Alive(const ParticleBody& body) {
    const ParticleSettings& s = body.settings;
    AliveRange range;
    if (body.age < 0.0f || s.lifetime <= 0.0f) return range;
    if (body.age < s.lifetime) range.burst = std::clamp(s.burst, 0, s.maxParticles);
    const float rate = StreamRate(s);
    const float emittedUntil = std::min(body.age, body.emissionEnd);
    range.last = static_cast<int64_t>(std::floor(rate * emittedUntil));
    range.first = static_cast<int64_t>(std::floor(rate * std::max(0.0f, body.age - s.lifetime))) + 1;
    const int64_t room = std::max(0, s.maxParticles - range.burst);
    range.first = std::max(range.first, range.last - room + 1);
    return range;
}

ParticlePoint Point(const ParticleBody& body, uint32_t index, float lifeAge) {
    const ParticleSettings& s = body.settings;
    const Vector3 birth = InUnitSphere(body.seed, index);
    Vector3 local = birth * s.radius;
    if (s.speed != 0.0f && glm::length(birth) > 1e-6f) local += glm::normalize(birth) * (s.speed * lifeAge);
    if (s.jitter != 0.0f) {
        const float t = body.age * 12.0f;
        local += s.jitter * Vector3(std::sin(t + Unit(body.seed, index, 3) * 6.2831853f),
                                    std::sin(t * 1.3f + Unit(body.seed, index + 1u, 3) * 6.2831853f),
                                    std::sin(t * 0.7f + Unit(body.seed, index + 2u, 3) * 6.2831853f));
    }
    ParticlePoint point;
    point.position = Vector3(body.localToWorld * Vector4(local, 1.0f));
    point.size = s.size;
    point.color = s.color;
    point.color.a *= 1.0f - std::clamp(lifeAge / s.lifetime, 0.0f, 1.0f);
    if (s.shape == ParticleShape::Midge) {
        // About nine beats a second: slow enough to see at 60 frames, each midge out of step.
        constexpr float kTau = 6.2831853f;
        const float offset = Unit(body.seed ^ 0x5bd1e995U, index, 0) * kTau;
        point.wingPhase = std::fmod(body.age * 9.0f * kTau + offset, kTau);
    }
    return point;
}

}  // namespace

int AliveParticleCount(const ParticleBody& body) {
    const AliveRange range = Alive(body);
    return range.burst + static_cast<int>(std::max<int64_t>(0, range.last - range.first + 1));
}

void SampleParticles(const ParticleBody& body, std::vector<ParticlePoint>& out) {
    const AliveRange range = Alive(body);
    for (int i = 0; i < range.burst; ++i) out.push_back(Point(body, static_cast<uint32_t>(i), body.age));
    const float rate = StreamRate(body.settings);
    for (int64_t n = range.first; n <= range.last; ++n) {
        const float born = static_cast<float>(n) / rate;
        // Stream particles hash with an offset so that they never share a burst particle's place.
        out.push_back(Point(body, static_cast<uint32_t>(n) + 0x9e3779b9U, body.age - born));
    }
}

}  // namespace engine
