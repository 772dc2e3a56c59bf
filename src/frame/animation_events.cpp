/*
 * Offers animation clips two operations by name, one passing a message up to the parent object and
 * one starting particles at or below this object.
 */
#include "frame/animation_events.hpp"

#include "engine/animation/particle_emitter.hpp"
#include "engine/core/scene_object.hpp"

namespace frame {

void AnimationEvents::CleaningAnimationFinished() {
    if (engine::SceneObject* parent = Object().Parent()) {
        // The message text is spelled differently from the operation name registered below, so
        // neither can stand in for the other.
        parent->SendMessage("CleaningAnimationFinised");
    }
}

void AnimationEvents::StartParticles() {
    if (auto* emitter = Object().GetComponentInChildren<engine::ParticleEmitter>()) {
        emitter->Play();
    }
}

const engine::OperationTable& AnimationEvents::Operations() const {
    static const auto table =
        engine::Operations<AnimationEvents>()
            .Add("CleaningAnimationFinished", &AnimationEvents::CleaningAnimationFinished)
            .Add("StartParticles", &AnimationEvents::StartParticles)
            .Build();
    return table;
}

}  // namespace frame
