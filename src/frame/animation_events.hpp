#pragma once

#include "engine/core/component.hpp"

namespace frame {

// Operations for animation clips to call at chosen frames.
class AnimationEvents : public engine::Component {
  public:
    // Tells the parent object that the cleaning animation has ended (the message
    // "CleaningAnimationFinised"); nothing happens when nobody there listens.
    void CleaningAnimationFinished();
    // Bursts the first particle emitter on this object or below it.
    void StartParticles();

    const engine::OperationTable& Operations() const override;
};

}  // namespace frame
