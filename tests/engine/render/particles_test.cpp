/*
 * Runs particle effects on the engine's clock and checks how many particles live, where they are
 * and how their wings move. Each test makes an effect through the fixture, plays it, lets frames
 * pass and then counts or samples it. The expected counts come from the fixture's settings of 60
 * particles a second that live 0.5 s, with room for 1000, unless a test changes them.
 */
#include <gtest/gtest.h>

#include <vector>

#include "engine/render/particle_effect.h"
#include "engine/time/clock.h"
#include "render_fixture.h"

namespace render_tests {
namespace {

class Particles : public RenderTest {
protected:
    // The object is inactive while the component is added and set up, so that playOnAwake and the
    // settings are in place when SetActive(true) wakes the effect. Added to an active object, it
    // could start before playOnAwake was cleared.
    engine::ParticleEffect& Effect(bool playOnAwake = false) {
        auto& object = World().CreateObject("Body");
        object.SetActive(false);
        auto& effect = object.AddComponent<engine::ParticleEffect>();
        effect.playOnAwake = playOnAwake;
        effect.settings.emissionRate = 60;
        effect.settings.lifetime = 0.5f;
        effect.settings.maxParticles = 1000;
        object.SetActive(true);
        return effect;
    }
    // Frames of 1/60 s: the clock runs one frame behind the count.
    void Seconds(float seconds) { Frames(static_cast<int>(seconds * 60.0f + 0.5f)); }
};

TEST_F(Particles, PlayEmitsAndStopLetsTheParticlesDieOut) {
    auto& effect = Effect();
    EXPECT_FALSE(effect.IsPlaying());
    EXPECT_EQ(effect.AliveCount(), 0);
    effect.Play();
    EXPECT_TRUE(effect.IsPlaying());
    // 0.25 s becomes int(15.5) = 15 frames, in which a rate of 60 a second emits 15 particles. The
    // tolerance of 1 allows for a particle at either edge.
    Seconds(0.25f);
    EXPECT_NEAR(effect.AliveCount(), 15, 1);
    Seconds(1.0f);
    EXPECT_NEAR(effect.AliveCount(), 30, 1) << "rate times lifetime once steady";
    effect.Stop();
    EXPECT_FALSE(effect.IsPlaying());
    EXPECT_FALSE(effect.IsEmitting());
    EXPECT_GT(effect.AliveCount(), 25) << "the living particles finish their lives";
    // Half of the 0.5 s lifetime after Stop, half of the 30 particles are left. The 0.3 s that
    // follow bring it to 0.55 s, past the end of the youngest.
    Seconds(0.25f);
    EXPECT_NEAR(effect.AliveCount(), 15, 1);
    Seconds(0.3f);
    EXPECT_EQ(effect.AliveCount(), 0);
    effect.Play();
    Seconds(0.1f);
    EXPECT_GT(effect.AliveCount(), 0) << "played again from the start";
    effect.Stop(engine::StopBehavior::StopEmittingAndClear);
    EXPECT_EQ(effect.AliveCount(), 0);
}

TEST_F(Particles, PlayOnAwakeStartsWhenEnabledAndABurstRunsOnce) {
    auto& body = Effect(true);
    EXPECT_TRUE(body.IsPlaying());

    auto& splash = Effect();
    splash.settings.looping = false;
    // With no duration the rate of 60 has no time to emit, so the burst alone makes the count
    // exactly 12.
    splash.settings.duration = 0.0f;
    splash.settings.burst = 12;
    splash.Play();
    Seconds(0.1f);
    EXPECT_EQ(splash.AliveCount(), 12);
    EXPECT_TRUE(splash.IsPlaying());
    // 0.1 s and 0.5 s make 0.6 s, longer than the 0.5 s the burst's particles live.
    Seconds(0.5f);
    EXPECT_EQ(splash.AliveCount(), 0);
    EXPECT_FALSE(splash.IsPlaying()) << "a run that is not looping ends with its last particle";
}

TEST_F(Particles, TimeScaleZeroFreezesThem) {
    auto& effect = Effect();
    effect.Play();
    Seconds(0.2f);
    std::vector<engine::ParticlePoint> before;
    engine::SampleParticles(effect.Body(), before);
    Engine().GetClock().SetTimeScale(0.0f);
    Seconds(1.0f);
    std::vector<engine::ParticlePoint> after;
    engine::SampleParticles(effect.Body(), after);
    ASSERT_EQ(before.size(), after.size());
    // Positions are compared exactly and index by index: with the clock standing still, sampling
    // must give the same points in the same order.
    for (std::size_t i = 0; i < before.size(); ++i) EXPECT_EQ(before[i].position, after[i].position);
}

TEST_F(Particles, SamplesLieAroundTheTransformAndFollowIt) {
    auto& effect = Effect();
    effect.settings.radius = 0.3f;
    effect.settings.maxParticles = 10;
    // 1000 a second for 0.5 s would be 500 particles, so the limit of 10 is what decides the
    // count.
    effect.settings.emissionRate = 1000;
    effect.Play();
    Seconds(0.5f);
    // No frame runs between the move and the sample, so the points must take the transform's
    // position at the moment of sampling.
    effect.GetTransform().SetPosition({5, 0, 40});
    std::vector<engine::ParticlePoint> points;
    engine::SampleParticles(effect.Body(), points);
    EXPECT_EQ(points.size(), 10u) << "never more than maxParticles";
    EXPECT_EQ(static_cast<int>(points.size()), effect.AliveCount());
    for (const auto& point : points) {
        EXPECT_LE(glm::distance(point.position, engine::Vector3(5, 0, 40)), 0.3f + 1e-4f);
        EXPECT_LE(point.color.a, 1.0f);
    }
}

// Both effects start in the same frame with the same settings, so neither the clock nor the rate
// can explain a difference between their first particles.
TEST_F(Particles, CopiesBuzzDifferentlyUnlessSeeded) {
    auto& a = Effect();
    auto& b = World().Instantiate(a);
    a.Play();
    b.Play();
    Seconds(0.2f);
    std::vector<engine::ParticlePoint> first;
    std::vector<engine::ParticlePoint> second;
    engine::SampleParticles(a.Body(), first);
    engine::SampleParticles(b.Body(), second);
    ASSERT_FALSE(first.empty());
    EXPECT_NE(first[0].position, second[0].position);
}

TEST_F(Particles, MidgesBeatTheirWingsOutOfStepAndSpecksHaveNone) {
    auto& effect = Effect();
    effect.settings.lifetime = 10;  // the same particles from frame to frame
    effect.Play();
    Seconds(0.3f);
    std::vector<engine::ParticlePoint> specks;
    engine::SampleParticles(effect.Body(), specks);
    ASSERT_FALSE(specks.empty());
    for (const auto& point : specks) EXPECT_LT(point.wingPhase, 0.0f);

    // Changed while the effect plays and sampled without a new frame: the shape is read when
    // sampling, and the particles already alive take it on.
    effect.settings.shape = engine::ParticleShape::Midge;
    std::vector<engine::ParticlePoint> now;
    engine::SampleParticles(effect.Body(), now);
    Frames(1);
    std::vector<engine::ParticlePoint> next;
    engine::SampleParticles(effect.Body(), next);
    ASSERT_GT(now.size(), 2u);
    for (const auto& point : now) {
        EXPECT_GE(point.wingPhase, 0.0f);
        EXPECT_LT(point.wingPhase, 6.2832f);
    }
    EXPECT_NE(now[0].wingPhase, now[1].wingPhase) << "out of step";
    // Index 0 is the same particle in both samples, as with a lifetime of 10 s none has died in
    // between. One frame is enough to change its phase.
    EXPECT_NE(now[0].wingPhase, next[0].wingPhase) << "beating";
}

}  // namespace
}  // namespace render_tests
