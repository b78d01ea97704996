#pragma once
// A particle effect as the frame packet carries it, and its sampling. The particles are not
// simulated frame by frame: each one is a pure function of the body's seed, its index and its
// age, so the gather copies one body per effect and a render device (or a test on the CPU)
// samples the points when it draws. Particles live in the body's local space.

#include <cstdint>
#include <limits>
#include <vector>

#include "engine/core/maths.h"

namespace engine {

// What one particle looks like: a round speck, or a dark body between two beating wings.
enum class ParticleShape { Dot, Midge };

// How particles are born and live; what a data file sets.
struct ParticleSettings {
    bool looping = true;
    float duration = 5.0f;       // seconds of emission when not looping
    float emissionRate = 10.0f;  // particles per second
    int32_t burst = 0;           // particles emitted at once when played
    int32_t maxParticles = 1000;
    float lifetime = 1.0f;
    float radius = 0.5f;  // particles are born inside this sphere
    float speed = 0.0f;   // outward, units per second
    float jitter = 0.0f;  // amplitude of the buzzing wobble
    float size = 0.1f;
    Color color{1, 1, 1, 1};
    ParticleShape shape = ParticleShape::Dot;

    template <class B>
    static void Describe(B& type) {
        type.Field("looping", &ParticleSettings::looping)
            .Field("duration", &ParticleSettings::duration)
            .Field("emissionRate", &ParticleSettings::emissionRate)
            .Field("burst", &ParticleSettings::burst)
            .Field("maxParticles", &ParticleSettings::maxParticles)
            .Field("lifetime", &ParticleSettings::lifetime)
            .Field("radius", &ParticleSettings::radius)
            .Field("speed", &ParticleSettings::speed)
            .Field("jitter", &ParticleSettings::jitter)
            .Field("size", &ParticleSettings::size)
            .Field("color", &ParticleSettings::color)
            .Field("shape", &ParticleSettings::shape);
    }
};

// Everything a device needs to draw one effect's particles this frame. A device may upload it as
// it stands (the GLES3 one does): keep it of packed 4-byte fields.
struct ParticleBody {
    Matrix4 localToWorld{1.0f};
    ParticleSettings settings;
    uint32_t seed = 0;
    float age = 0.0f;                                            // seconds since Play; negative: not played
    float emissionEnd = std::numeric_limits<float>::infinity();  // age at which emission stops
};

// One particle as SampleParticles works it out.
struct ParticlePoint {
    Vector3 position{0.0f};  // world
    float size = 0.0f;
    Color color;
    float wingPhase = -1.0f;  // radians of the wing beat; negative: a round speck
};

// The particles alive in the body at its age, appended to `out`.
void SampleParticles(const ParticleBody& body, std::vector<ParticlePoint>& out);
int AliveParticleCount(const ParticleBody& body);

}  // namespace engine
