/*
 * Checks particle effects computed straight from a body's settings and age, without stepping a
 * simulation. The count function and the sampler are run on the same bodies and must agree, and
 * repeated sampling must give equal points.
 */
#include "engine/platform/particle_body.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

engine::ParticleBody Body(float age, float rate, int32_t burst = 0, int32_t maxParticles = 1000) {
    engine::ParticleBody body;
    body.settings.emissionRate = rate;
    body.settings.burst = burst;
    body.settings.maxParticles = maxParticles;
    body.settings.lifetime = 1.0f;
    body.age = age;
    return body;
}

TEST(ParticleBody, AliveCountsFollowTheRateTheLifetimeAndTheCap) {
    struct Case {
        const char* what;
        engine::ParticleBody body;
        int alive;
    };
    // Particles live 1 s, so at age 1.53 those born after 0.53 remain. Emission ended at 1.0,
    // which leaves about 0.47 s of births at 10 a second: five particles.
    engine::ParticleBody stopped = Body(1.53f, 10.0f);
    stopped.emissionEnd = 1.0f;
    engine::ParticleBody lifeless = Body(0.5f, 10.0f, 4);
    lifeless.settings.lifetime = 0.0f;
    // Ages such as 0.53 keep clear of a birth moment at 10 a second, so float rounding cannot tip
    // a count: 5.3 births give 5.
    const std::vector<Case> cases = {
        {"filling up", Body(0.53f, 10.0f), 5},
        {"steady: rate times lifetime", Body(2.53f, 10.0f), 10},
        {"emission stopped, the last ones dying", stopped, 5},
        {"a burst while it lives", Body(0.5f, 0.0f, 5), 5},
        {"a burst after its lifetime", Body(1.5f, 0.0f, 5), 0},
        {"a fast stream slowed to the cap", Body(5.53f, 100.0f, 0, 3), 3},
        {"a burst and a stream share the cap", Body(0.53f, 100.0f, 8, 10), 10},
        {"not played", Body(-1.0f, 10.0f, 5), 0},
        {"no lifetime", lifeless, 0},
    };
    for (const Case& c : cases) {
        std::vector<engine::ParticlePoint> points;
        engine::SampleParticles(c.body, points);
        EXPECT_EQ(engine::AliveParticleCount(c.body), c.alive) << c.what;
        EXPECT_EQ(static_cast<int>(points.size()), c.alive) << c.what;
    }
}

TEST(ParticleBody, SamplingIsAPureFunctionOfTheBodyAndFadesWithLife) {
    engine::ParticleBody body = Body(0.75f, 0.0f, 3);
    body.settings.radius = 0.5f;
    // Column 3 of the matrix is the translation, so the emitter's centre sits at (10, 0, 0).
    body.localToWorld[3] = engine::Vector4(10, 0, 0, 1);
    std::vector<engine::ParticlePoint> first;
    std::vector<engine::ParticlePoint> again;
    engine::SampleParticles(body, first);
    engine::SampleParticles(body, again);
    ASSERT_EQ(first.size(), 3u);
    for (std::size_t i = 0; i < first.size(); ++i) {
        EXPECT_EQ(first[i].position, again[i].position);
        // Alpha falls linearly here: 1 - 0.75 / 1.0 = 0.25.
        EXPECT_NEAR(first[i].color.a, 0.25f, 1e-5f) << "three quarters through its life";
        EXPECT_LE(glm::distance(first[i].position, engine::Vector3(10, 0, 0)), 0.5f + 1e-4f);
    }
    body.seed = 7;
    std::vector<engine::ParticlePoint> reseeded;
    engine::SampleParticles(body, reseeded);
    EXPECT_NE(first[0].position, reseeded[0].position);
}

}  // namespace
