#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/animation/animation_clip.hpp"
#include "engine/animation/animator.hpp"

namespace engine {

struct AnimatorParameterSpec {
    std::string name;
    AnimatorParameterType type = AnimatorParameterType::Trigger;
    bool defaultValue = false;
};

// An animation state machine as an asset: its parameters, states (with their clips), transitions
// and default state. One controller is shared by every Animator that plays it; each animator
// keeps its own parameter values and current state.
struct AnimatorController {
    std::string name;
    std::vector<AnimatorParameterSpec> parameters;
    std::vector<AnimatorState> states;
    std::vector<AnimatorTransition> transitions;
    std::string defaultState;  // the first state when empty
};

}  // namespace engine
