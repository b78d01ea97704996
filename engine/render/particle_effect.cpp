/*
 * Simulates no particles: a run is just its start time and the age at which emission was stopped,
 * and the rest is worked out from the clock when asked. Play and Stop move those marks, and Body
 * packs them with the seed, settings and transform.
 */
#include "engine/render/particle_effect.h"

#include <algorithm>
#include <cmath>

#include "engine/scene/scene_object.h"
#include "engine/scene/world.h"
#include "engine/time/clock.h"

namespace engine {
namespace {

// Effects without a seed of their own take the next of their world, in order of creation.
struct ParticleSeeds {
    uint32_t last = 0;
};

}  // namespace

void ParticleEffect::Awake() {
    _seed = seed != 0 ? static_cast<uint32_t>(seed) : ++GetObject().GetWorld().GetServices().Local<ParticleSeeds>().last;
}

void ParticleEffect::OnEnable() {
    EnabledSet<ParticleEffect>::Of(*this).Add(*this);
    // Happens at every enabling. Disabling does not stop a run, so Play leaves one that still
    // emits as it is.
    if (playOnAwake) Play();
}

void ParticleEffect::Play() {
    if (IsEmitting()) return;
    _played = true;
    _stopped = false;
    _playTime = GetObject().GetWorld().GetServices().Get<Clock>().Time();
    _stopAge = std::numeric_limits<float>::infinity();
}

void ParticleEffect::Stop(StopBehavior behavior) {
    if (!_played) return;
    _stopped = true;
    // The earliest stop wins: stopping at age 2 and again at 5 keeps 2.
    _stopAge = std::min(_stopAge, Age());
    if (behavior == StopBehavior::StopEmittingAndClear) _played = false;
}

float ParticleEffect::Age() const {
    return GetObject().GetWorld().GetServices().Get<Clock>().Time() - _playTime;
}

float ParticleEffect::EmissionEnd() const {
    return settings.looping ? _stopAge : std::min(_stopAge, settings.duration);
}

bool ParticleEffect::IsEmitting() const {
    return _played && Age() < EmissionEnd();
}

bool ParticleEffect::IsPlaying() const {
    if (!_played || _stopped) return false;
    // A particle emitted at the very end still lives its lifetime: duration 2 and lifetime 0.5
    // play until 2.5.
    return settings.looping || Age() < settings.duration + settings.lifetime;
}

int ParticleEffect::AliveCount() const {
    return _played ? AliveParticleCount(Body()) : 0;
}

ParticleBody ParticleEffect::Body() const {
    ParticleBody body;
    body.localToWorld = GetTransform().LocalToWorld();
    body.settings = settings;
    body.seed = _seed;
    // A negative age marks a body never played, or cleared.
    body.age = _played ? Age() : -1.0f;
    body.emissionEnd = EmissionEnd();
    return body;
}

}  // namespace engine
