/*
 * Checks a particle burst from start to end: where particles appear, how far they travel, how they
 * fade and when the emitter stops being alive. Bounds come from the emitter's own settings, so
 * random speeds, sizes and lifetimes need no fixed seed.
 */
#include "engine/animation/particle_emitter.hpp"

#include <gtest/gtest.h>

#include "support/world_fixture.hpp"

namespace {

class ParticleTest : public fp::test::WorldTest {};

TEST_F(ParticleTest, BurstMovesFadesAndEnds) {
    engine::SceneObject& holder = world.CreateObject("ButtonClearAll");
    holder.localPosition = {100.0f, 200.0f, 0.0f};
    engine::SceneObject& sparks = world.CreateObject("Sparks", &holder);
    auto& emitter = sparks.AddComponent<engine::ParticleEmitter>();
    emitter.settings.burstCount = 12;
    emitter.settings.colors = {{1, 0, 0, 1}, {0, 0, 1, 1}};
    // Without gravity the distance from the start depends on speed and time alone, which the
    // bounds below rely on.
    emitter.settings.gravity = {};
    runner.Step();
    EXPECT_FALSE(emitter.IsAlive());  // nothing until started

    // Started as an animation event would: the first emitter on the object or below it.
    holder.GetComponentInChildren<engine::ParticleEmitter>()->Play();
    ASSERT_EQ(emitter.Particles().size(), 12u);
    for (const engine::Particle& p : emitter.Particles()) {
        // Sparks has no offset of its own, so the expected point is the holder's position:
        // particles are placed in world space.
        EXPECT_EQ(p.position, (engine::Vec3{100, 200, 0}));
        EXPECT_TRUE(p.color == (engine::ColorF{1, 0, 0, 1}) ||
                    p.color == (engine::ColorF{0, 0, 1, 1}));
        EXPECT_GE(p.size, emitter.settings.sizeMin);
        EXPECT_LE(p.size, emitter.settings.sizeMax);
    }
    runner.StepSeconds(0.25);
    for (const engine::Particle& p : emitter.Particles()) {
        const float dx = p.position.x - 100.0f, dy = p.position.y - 200.0f;
        const float distance = std::sqrt(dx * dx + dy * dy);
        // One unit of slack below and 0.27 s instead of 0.25 s above leave room for about one
        // frame of difference in age.
        EXPECT_GE(distance, emitter.settings.speedMin * 0.25f - 1.0f);
        EXPECT_LE(distance, emitter.settings.speedMax * 0.27f);
        EXPECT_LT(p.color.a, 1.0f);
        EXPECT_NEAR(p.color.a, 1.0f - p.age / p.lifetime, 1e-5f);
    }
    // Together with the 0.25 s already run, this outlasts the longest lifetime.
    runner.StepSeconds(emitter.settings.lifetimeMax);
    EXPECT_FALSE(emitter.IsAlive());
}

TEST_F(ParticleTest, CapAndPlayByName) {
    auto& emitter = world.CreateObject("Sparks").AddComponent<engine::ParticleEmitter>();
    emitter.settings.burstCount = 30;
    emitter.settings.maxParticles = 50;
    EXPECT_EQ(emitter.Object().SendMessage("Play"), 1);
    emitter.Play();
    // Two bursts of 30 would make 60; the cap keeps 50.
    EXPECT_EQ(emitter.Particles().size(), 50u);
    emitter.settings.burstCount = -5;
    // The 50 particles must go first, or IsAlive would stay true and hide what the negative count
    // does.
    emitter.Clear();
    emitter.Play();
    EXPECT_FALSE(emitter.IsAlive());
}

}  // namespace
