#pragma once
// Particle effects: the midge's buzzing body, a win burst, a death splash. The particles are
// not simulated frame by frame; each one is a pure function of the effect's seed, its index
// and the time since Play, so ten thousand bodies cost nothing per frame until the window
// samples them (SampleParticles) into instanced points around the effect's transform.
// Particles live in the effect's local space and follow its transform. Time is scaled game
// time: with the time scale at 0 the particles freeze.

#include <array>
#include <cstdint>
#include <limits>
#include <span>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/core/maths.h"
#include "engine/platform/frame_packet.h"
#include "engine/scene/codecs.h"
#include "engine/scene/component.h"
#include "engine/scene/component_store.h"
#include "engine/scene/enabled_set.h"

namespace engine {

template <>
struct EnumMembers<ParticleShape> {
    static constexpr std::array values{std::pair{std::string_view("Dot"), ParticleShape::Dot},
                                       std::pair{std::string_view("Midge"), ParticleShape::Midge}};
};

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

// Everything the window needs to draw one effect's particles this frame.
struct ParticleBody {
    Matrix4 localToWorld{1.0f};
    ParticleSettings settings;
    uint32_t seed = 0;
    float age = 0.0f;                                            // seconds since Play
    float emissionEnd = std::numeric_limits<float>::infinity();  // age at which emission stops
};

struct ParticlePoint {
    Vector3 position{0.0f};  // world
    float size = 0.0f;
    Color color;
    float wingPhase = -1.0f;  // radians of the wing beat; negative: a round speck
};

// The particles alive in the body at its age, appended to `out`.
void SampleParticles(const ParticleBody& body, std::vector<ParticlePoint>& out);
int AliveParticleCount(const ParticleBody& body);

enum class StopBehavior { StopEmitting, StopEmittingAndClear };

class ParticleEffect final : public Component {
public:
    static void Describe(TypeBuilder<ParticleEffect>& type) {
        type.Field("playOnAwake", &ParticleEffect::playOnAwake)
            .Field("seed", &ParticleEffect::seed)
            .Field("settings", &ParticleEffect::settings);
    }
    static std::span<ParticleEffect* const> AllEnabled(World& world) { return EnabledSet<ParticleEffect>::Of(world).Items(); }

    void Awake();
    void OnEnable();
    void OnDisable() { EnabledSet<ParticleEffect>::Of(*this).Remove(*this); }

    // Starts emitting from the beginning; does nothing while already emitting.
    void Play();
    // Stops emitting; the living particles finish their lives unless cleared.
    void Stop(StopBehavior behavior = StopBehavior::StopEmitting);
    // From Play until Stop, or until the last particle of a non-looping run has died.
    bool IsPlaying() const;
    bool IsEmitting() const;
    // Particles alive now (also after Stop, while they finish).
    int AliveCount() const;
    bool IsVisible() const { return IsActiveAndEnabled() && AliveCount() > 0; }
    ParticleBody Body() const;

    bool playOnAwake = true;
    int32_t seed = 0;  // 0: a fresh seed for each effect, in order of creation
    ParticleSettings settings;

private:
    friend class EnabledSet<ParticleEffect>;

    float Age() const;
    float EmissionEnd() const;

    int _enabledSlot = -1;
    uint32_t _seed = 0;
    bool _played = false;
    bool _stopped = false;
    float _playTime = 0.0f;  // scaled game time of Play
    float _stopAge = std::numeric_limits<float>::infinity();
};

}  // namespace engine
