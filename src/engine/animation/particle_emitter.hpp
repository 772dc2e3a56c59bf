#pragma once

#include <span>
#include <vector>

#include "engine/core/component.hpp"
#include "engine/core/types.hpp"
#include "engine/graphics/texture.hpp"

namespace engine {

// One live particle, in world units (screen pixels under a root canvas).
struct Particle {
    Vec3 position{};
    Vec3 velocity{};
    ColorF startColor{};
    ColorF color{};  // the colour to draw now
    float startSize = 0.0f;
    float size = 0.0f;  // the sprite's width and height now
    float age = 0.0f;
    float lifetime = 0.0f;
};

// The most particles one emitter holds or one burst asks for: a scene file's counts are bounded
// by it, so a typo cannot make a button press allocate and simulate millions of sprites.
inline constexpr int kMaxParticleCount = 10000;

// What a burst looks like. Ranges are uniform; colours are picked at random from the list.
struct ParticleSettings {
    int burstCount = 20;
    float lifetimeMin = 0.5f;
    float lifetimeMax = 1.0f;
    float speedMin = 100.0f;  // world units a second, in a random direction in the x-y plane
    float speedMax = 300.0f;
    float sizeMin = 8.0f;
    float sizeMax = 16.0f;
    float radius = 0.0f;  // particles start within this distance of the emitter
    std::vector<ColorF> colors{ColorF{1.0f, 1.0f, 1.0f, 1.0f}};
    Vec3 gravity{0.0f, -400.0f, 0.0f};
    bool fadeOut = true;  // alpha falls linearly to 0 over the lifetime
    bool shrink = false;  // size falls linearly to 0 over the lifetime
    int maxParticles = 1000;
};

// Emits a burst of small coloured sprites at its object's world position when Play() is called
// (by code, or by name as the operation "Play"); they fly, fall, fade and end. Nothing is drawn
// here: a renderer draws Particles() with `texture` (a plain square without one).
class ParticleEmitter : public Component {
  public:
    // The fields a scene file may set (src/engine/engine_fields.cpp).
    const FieldTable& Fields() const override;

    ParticleSettings settings;
    TextureHandle texture;
    bool playOnStart = false;

    void Play();
    // Ends the emitter's particles at once.
    void Clear() { particles_.clear(); }
    bool IsAlive() const { return !particles_.empty(); }
    std::span<const Particle> Particles() const { return particles_; }

    void OnStart() override;
    void OnFrame() override;
    // Moves the particles on by `seconds` and removes those that ended.
    void Simulate(float seconds);

    const OperationTable& Operations() const override;

  private:
    float Uniform(float min, float max);
    std::vector<Particle> particles_;
};

}  // namespace engine
