#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/animation/animation_clip.hpp"
#include "engine/core/component.hpp"

namespace engine {

enum class AnimatorParameterType { Trigger, Bool };

// A condition on one parameter: a trigger that is set (If), or a bool that is true (If) / false
// (IfNot).
enum class ConditionMode { If, IfNot };
struct AnimatorCondition {
    std::string parameter;
    ConditionMode mode = ConditionMode::If;
};

// A change of state. `from` empty is the "any state" source: tried before the current state's
// own transitions, from every state (but not into the state already playing unless
// canTransitionToSelf). All conditions must hold; with hasExitTime also the state's normalized
// time (elapsed ÷ clip length) must have reached exitTime. Taking it consumes its triggers.
struct AnimatorTransition {
    std::string from;
    std::string to;
    std::vector<AnimatorCondition> conditions;
    bool hasExitTime = false;
    float exitTime = 1.0f;
    bool canTransitionToSelf = false;
};

struct AnimatorState {
    std::string name;
    std::shared_ptr<const AnimationClip> clip;  // none: an empty state that animates nothing
    float speed = 1.0f;                         // negative counts as 0
};

// An animation state machine on a scene object: named trigger and bool parameters, states that
// play clips on the object and its descendants, and transitions between them. Each frame (its
// hook runs after the ordinary ones, kHookOrder, so that what the game set this frame counts) it
// takes at most one transition, then advances the current state's clip by the frame's time,
// writes the clip's properties and runs the clip's events whose time it passed, each once per pass
// (an event at time 0 runs when the state is entered). A trigger stays set until a transition
// consumes it or ResetTrigger clears it. The machine keeps its state and parameters while its
// object is inactive; Rebind() restarts it. The first state added is the default, entered at
// the first frame.
class Animator : public Component {
  public:
    static constexpr int kHookOrder = 500;
    int HookOrder() const override { return kHookOrder; }

    // Replaces the parameters, states and transitions by the controller's (the scene field
    // "controller"); the machine starts again from its default state.
    void SetController(AnimatorControllerHandle controller);
    const AnimatorControllerHandle& Controller() const { return controller_; }

    void AddParameter(std::string name, AnimatorParameterType type, bool defaultValue = false);
    void AddState(AnimatorState state);
    void SetDefaultState(std::string_view name);
    // A transition needs a condition or an exit time; one with neither is refused with a warning.
    void AddTransition(AnimatorTransition transition);

    // Unknown names are warned about and change nothing.
    void SetTrigger(std::string name);
    void ResetTrigger(std::string name);
    void SetBool(std::string_view name, bool value);
    bool GetBool(std::string_view name) const;
    bool IsTriggerSet(std::string_view name) const;

    // Jumps to the state at once (from the start of its clip), whatever the transitions say.
    void Play(std::string name);
    // Back to the default state and the parameters' defaults.
    void Rebind();

    bool HasState(std::string_view name) const;
    // The state playing; empty before the first frame.
    const std::string& CurrentStateName() const;
    float StateTime() const { return stateTime_; }
    float NormalizedTime() const;

    void OnFrame() override;
    // One step of `seconds` (OnFrame calls it with the frame's time).
    void Advance(float seconds);

    const OperationTable& Operations() const override;
    const FieldTable& Fields() const override;

  private:
    struct Parameter {
        std::string name;
        AnimatorParameterType type;
        bool defaultValue;
        bool value;
    };
    Parameter* Find(std::string_view name, AnimatorParameterType type);
    const Parameter* Find(std::string_view name, AnimatorParameterType type) const;
    const AnimatorState* FindState(std::string_view name) const;
    bool Holds(const AnimatorTransition& transition) const;
    void TakeTransition();
    void Enter(const AnimatorState& state);
    // Runs the events of the current clip with time in (from, to] (from inclusive at a pass start).
    // False when an event stopped the machine (its object deactivated or it was destroyed).
    bool FireEvents(float from, float to, bool includeFrom);
    bool StillRunning() const;
    // Whether time alone will change something in the next frames: a clip before its end, a
    // transition waiting for its exit time.
    bool WorkAhead() const;

    AnimatorControllerHandle controller_;
    std::vector<Parameter> parameters_;
    std::vector<AnimatorState> states_;
    std::vector<AnimatorTransition> transitions_;
    std::string defaultState_;
    int current_ = -1;
    float stateTime_ = 0.0f;
    bool passStartPending_ = false;  // events at time 0 are still due
};

}  // namespace engine
