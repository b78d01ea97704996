#pragma once
// Particle effects: the midge's buzzing body, a win burst, a death splash. An effect hands the
// frame packet its body (engine/platform/particle_body.h), a pure function of its seed and
// the time since Play, so ten thousand bodies cost nothing per frame until a device samples
// them. Particles follow the effect's transform. Time is scaled game time: with the time scale
// at 0 the particles freeze.

#include <array>
#include <cstdint>
#include <limits>
#include <span>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/core/maths.h"
#include "engine/platform/particle_body.h"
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
