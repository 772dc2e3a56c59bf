/*
 * Keeps a list of live particles that bursts add to and time removes. Play() fills in each new
 * particle from random draws on the world's generator; Simulate(), run each frame, moves them,
 * works out colour and size from their age and drops those past their lifetime. The starting
 * colour and size are kept beside the current ones, so fading does not build up from frame to
 * frame.
 */
#include "engine/animation/particle_emitter.hpp"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "engine/core/world.hpp"

namespace engine {

const OperationTable& ParticleEmitter::Operations() const {
    static const auto table =
        engine::Operations<ParticleEmitter>().Add("Play", &ParticleEmitter::Play).Build();
    return table;
}

float ParticleEmitter::Uniform(float min, float max) {
    constexpr std::int32_t kSteps = 1 << 24;
    // kSteps is 2^24, up to which every integer fits a float exactly.
    const float unit =
        static_cast<float>(GetWorld().GetRandom().Range(0, kSteps)) / static_cast<float>(kSteps);
    return max > min ? min + (max - min) * unit : min;
}

void ParticleEmitter::Play() {
    const Vec3 origin = Object().Position();
    // With 990 alive of 1000, a burst of 20 gives 10. `room` must not be negative, as clamp needs
    // ordered bounds.
    const int room = std::max(0, settings.maxParticles - static_cast<int>(particles_.size()));
    const int count = std::clamp(settings.burstCount, 0, room);
    for (int i = 0; i < count; ++i) {
        Particle p;
        const float angle = Uniform(0.0f, 2.0f * std::numbers::pi_v<float>);
        const float speed = Uniform(settings.speedMin, settings.speedMax);
        const float distance = Uniform(0.0f, std::max(0.0f, settings.radius));
        p.position = origin + Vec3{std::cos(angle) * distance, std::sin(angle) * distance, 0.0f};
        p.velocity = {std::cos(angle) * speed, std::sin(angle) * speed, 0.0f};
        if (!settings.colors.empty()) {
            const auto pick =
                GetWorld().GetRandom().Range(0, static_cast<std::int32_t>(settings.colors.size()));
            p.startColor = settings.colors[static_cast<std::size_t>(pick)];
        } else {
            p.startColor = {1.0f, 1.0f, 1.0f, 1.0f};
        }
        p.color = p.startColor;
        p.startSize = Uniform(settings.sizeMin, settings.sizeMax);
        p.size = p.startSize;
        p.lifetime = Uniform(settings.lifetimeMin, settings.lifetimeMax);
        // Simulate() divides by the lifetime, so a particle with 0 or less is not stored.
        if (p.lifetime > 0.0f) {
            particles_.push_back(p);
        }
    }
}

void ParticleEmitter::OnStart() {
    if (playOnStart) {
        Play();
    }
}

void ParticleEmitter::OnFrame() {
    Simulate(GetWorld().Time().deltaTime);
}

void ParticleEmitter::Simulate(float seconds) {
    const float dt = std::max(0.0f, seconds);
    for (Particle& p : particles_) {
        p.age += dt;
        // Velocity changes before position: with gravity -400, a step of 0.1 s turns 100 into 60
        // and moves the particle by 6.
        p.velocity = p.velocity + settings.gravity * dt;
        p.position = p.position + p.velocity * dt;
        const float left = std::clamp(1.0f - p.age / p.lifetime, 0.0f, 1.0f);
        p.color = p.startColor;
        if (settings.fadeOut) {
            p.color.a = p.startColor.a * left;
        }
        p.size = settings.shrink ? p.startSize * left : p.startSize;
    }
    std::erase_if(particles_, [](const Particle& p) { return p.age >= p.lifetime; });
}

}  // namespace engine
