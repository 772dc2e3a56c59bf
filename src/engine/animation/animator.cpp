/*
 * Runs a state machine whose states play animation clips on the animator's object. Each frame,
 * Advance enters the default state if none is current, takes at most one transition, moves the
 * state time on, samples the clip and then fires the clip events that the step passed over.
 * Parameters set between frames are only read when the next frame looks for a transition, whereas
 * Play switches at once. The current state is held as an index into the state list, so replacing
 * that list must also reset the index.
 */
#include "engine/animation/animator.hpp"

#include <algorithm>
#include <cmath>

#include "engine/animation/animator_controller.hpp"
#include "engine/core/world.hpp"

namespace engine {

namespace {
// CurrentStateName returns a reference, so the answer for "no state" needs a string that outlives
// the call.
const std::string kNoState;
}

const OperationTable& Animator::Operations() const {
    static const auto table = engine::Operations<Animator>()
                                  .Add("SetTrigger", &Animator::SetTrigger)
                                  .Add("ResetTrigger", &Animator::ResetTrigger)
                                  .Add("Play", &Animator::Play)
                                  .Build();
    return table;
}

const FieldTable& Animator::Fields() const {
    static const auto table =
        engine::Fields<Animator>().AddSetter("controller", &Animator::SetController).Build();
    return table;
}

// Starts from nothing, since the current index and state time would otherwise refer to the old
// state list. A null controller leaves an animator without states, for which Advance does nothing.
void Animator::SetController(AnimatorControllerHandle controller) {
    controller_ = std::move(controller);
    parameters_.clear();
    states_.clear();
    transitions_.clear();
    defaultState_.clear();
    current_ = -1;
    stateTime_ = 0.0f;
    passStartPending_ = false;
    if (!controller_) {
        return;
    }
    for (const AnimatorParameterSpec& p : controller_->parameters) {
        AddParameter(p.name, p.type, p.defaultValue);
    }
    for (const AnimatorState& state : controller_->states) {
        AddState(state);
    }
    // Comes after the states because AddState makes the first one the default while none is set; a
    // default named by the controller replaces that choice.
    if (!controller_->defaultState.empty()) {
        SetDefaultState(controller_->defaultState);
    }
    for (const AnimatorTransition& transition : controller_->transitions) {
        AddTransition(transition);
    }
}

void Animator::AddParameter(std::string name, AnimatorParameterType type, bool defaultValue) {
    for (Parameter& p : parameters_) {
        // A name that is already present is replaced in place whatever its type, so a name does
        // not appear twice in the list.
        if (p.name == name) {
            p = Parameter{std::move(name), type, defaultValue, defaultValue};
            return;
        }
    }
    const bool value = type == AnimatorParameterType::Trigger ? false : defaultValue;
    parameters_.push_back(Parameter{std::move(name), type, value, value});
}

void Animator::AddState(AnimatorState state) {
    if (defaultState_.empty()) {
        defaultState_ = state.name;
    }
    states_.push_back(std::move(state));
}

void Animator::SetDefaultState(std::string_view name) {
    defaultState_ = std::string(name);
}

void Animator::AddTransition(AnimatorTransition transition) {
    // With neither condition nor exit time, Holds would be true at once, and the transition would
    // be taken as soon as its source state was current.
    if (transition.conditions.empty() && !transition.hasExitTime) {
        GetWorld().GetLog().Warning("Animator on '" + Object().Name() + "': a transition to '" +
                                    transition.to + "' has neither a condition nor an exit time");
        return;
    }
    transitions_.push_back(std::move(transition));
}

// The lookup for callers that set a parameter: a wrong name or type is logged. The const overload
// stays silent, as Holds uses it to try a name first as a trigger and then as a bool.
Animator::Parameter* Animator::Find(std::string_view name, AnimatorParameterType type) {
    for (Parameter& p : parameters_) {
        if (p.name == name && p.type == type) {
            return &p;
        }
    }
    GetWorld().GetLog().Warning("Animator on '" + Object().Name() + "': no " +
                                (type == AnimatorParameterType::Trigger ? "trigger" : "bool") +
                                " parameter '" + std::string(name) + "'");
    return nullptr;
}

const Animator::Parameter* Animator::Find(std::string_view name, AnimatorParameterType type) const {
    for (const Parameter& p : parameters_) {
        if (p.name == name && p.type == type) {
            return &p;
        }
    }
    return nullptr;
}

void Animator::SetTrigger(std::string name) {
    if (Parameter* p = Find(name, AnimatorParameterType::Trigger)) {
        p->value = true;
        GetWorld().RequestFrame();  // the transition is taken in the next frame
    }
}

void Animator::ResetTrigger(std::string name) {
    if (Parameter* p = Find(name, AnimatorParameterType::Trigger)) {
        p->value = false;
    }
}

void Animator::SetBool(std::string_view name, bool value) {
    if (Parameter* p = Find(name, AnimatorParameterType::Bool)) {
        p->value = value;
        // Asked for when the value is false as well, since a condition can also wait for a flag to
        // be off.
        GetWorld().RequestFrame();
    }
}

bool Animator::GetBool(std::string_view name) const {
    const Parameter* p = Find(name, AnimatorParameterType::Bool);
    return p != nullptr && p->value;
}

bool Animator::IsTriggerSet(std::string_view name) const {
    const Parameter* p = Find(name, AnimatorParameterType::Trigger);
    return p != nullptr && p->value;
}

const AnimatorState* Animator::FindState(std::string_view name) const {
    for (const AnimatorState& s : states_) {
        if (s.name == name) {
            return &s;
        }
    }
    return nullptr;
}

bool Animator::HasState(std::string_view name) const {
    return FindState(name) != nullptr;
}

const std::string& Animator::CurrentStateName() const {
    return current_ >= 0 ? states_[static_cast<std::size_t>(current_)].name : kNoState;
}

// State time in clip lengths, not wrapped at 1: 5 s into a 2 s clip gives 2.5, so an exit time of
// 2.5 means two and a half passes. Without a clip length it is 0 on entry and 1 once any time has
// passed.
float Animator::NormalizedTime() const {
    if (current_ < 0) {
        return 0.0f;
    }
    const AnimatorState& state = states_[static_cast<std::size_t>(current_)];
    const float length = state.clip ? state.clip->Length() : 0.0f;
    if (length > 0.0f) {
        return stateTime_ / length;
    }
    return stateTime_ > 0.0f ? 1.0f : 0.0f;
}

void Animator::Play(std::string name) {
    const AnimatorState* state = FindState(name);
    if (state == nullptr) {
        GetWorld().GetLog().Warning("Animator on '" + Object().Name() + "': no state '" + name +
                                    "'");
        return;
    }
    Enter(*state);
}

// Returns parameters to their defaults and leaves the current state; the next Advance enters the
// default state. States and transitions stay, and the object keeps the values last sampled until
// then.
void Animator::Rebind() {
    for (Parameter& p : parameters_) {
        p.value = p.defaultValue;
    }
    current_ = -1;
    stateTime_ = 0.0f;
    passStartPending_ = false;
}

void Animator::Enter(const AnimatorState& state) {
    // The index comes from the element's address, so `state` must be a reference into states_ and
    // not a copy.
    current_ = static_cast<int>(&state - states_.data());
    stateTime_ = 0.0f;
    // Tells the next FireEvents call to include events at time 0, and tells one already running
    // that an event has entered a state.
    passStartPending_ = true;
    GetWorld().RequestFrame();
    if (state.clip) {
        // Shows the first pose immediately, without waiting for the next Advance; the events at
        // time 0 are left to it.
        state.clip->Sample(Object(), 0.0f);
    }
}

// True when the exit time, if there is one, has been reached and every condition is met. For a
// trigger only its being set counts; the condition's mode matters for bools alone.
bool Animator::Holds(const AnimatorTransition& transition) const {
    if (transition.hasExitTime && NormalizedTime() < transition.exitTime) {
        return false;
    }
    for (const AnimatorCondition& condition : transition.conditions) {
        const Parameter* trigger = Find(condition.parameter, AnimatorParameterType::Trigger);
        if (trigger != nullptr) {
            if (!trigger->value) {
                return false;
            }
            continue;
        }
        const Parameter* flag = Find(condition.parameter, AnimatorParameterType::Bool);
        if (flag == nullptr || flag->value != (condition.mode == ConditionMode::If)) {
            return false;  // an unknown parameter never holds
        }
    }
    return true;
}

void Animator::TakeTransition() {
    const std::string& currentName = CurrentStateName();
    const AnimatorTransition* taken = nullptr;
    // The first pass looks only at transitions with an empty `from`, which apply in any state, and
    // the second at those from the current state. Within a pass the earliest added one that holds
    // wins.
    for (int pass = 0; pass < 2 && taken == nullptr; ++pass) {
        for (const AnimatorTransition& t : transitions_) {
            const bool anyState = t.from.empty();
            if ((pass == 0) != anyState || (!anyState && t.from != currentName)) {
                continue;
            }
            // Without this, an any-state transition that keeps holding, such as one on a bool,
            // would restart its own target every frame.
            if (anyState && t.to == currentName && !t.canTransitionToSelf) {
                continue;
            }
            if (Holds(t)) {
                taken = &t;
                break;
            }
        }
    }
    if (taken == nullptr) {
        return;
    }
    const AnimatorState* target = FindState(taken->to);
    if (target == nullptr) {
        GetWorld().GetLog().Warning("Animator on '" + Object().Name() + "': no state '" +
                                    taken->to + "'");
        return;
    }
    // Only the triggers of the transition taken are used up, and only once its target is known to
    // exist; other set triggers wait for a later frame.
    for (const AnimatorCondition& condition : taken->conditions) {
        for (Parameter& p : parameters_) {
            if (p.name == condition.parameter && p.type == AnimatorParameterType::Trigger) {
                p.value = false;
            }
        }
    }
    Enter(*target);
}

bool Animator::StillRunning() const {
    return !IsDestroyed() && Object().ActiveInHierarchy();
}

// Sends the events in the state time range (from, to], with `from` itself included at the start of
// a pass. Needs a current state with a clip. Returns false when an event stopped or switched the
// animator, after which the caller must not go on with the old state.
bool Animator::FireEvents(float from, float to, bool includeFrom) {
    const AnimatorState& state = states_[static_cast<std::size_t>(current_)];
    // A copy: an event may change the machine's states or clips.
    const std::shared_ptr<const AnimationClip> clip = state.clip;
    const int playing = current_;
    const float length = clip->Length();
    // Passes of a looping clip: pass k plays clip time t at state time k × length + t.
    double firstPass = 0.0;
    double lastPass = 0.0;
    if (clip->loop && length > 0.0f) {
        // With a 2 s clip, a step from 3.5 to 4.25 covers passes 1 and 2: an event at 1.75 is due
        // at 3.75, and one at 0.25 at 4.25. The cap limits one call to 1001 passes, however long
        // the step.
        firstPass = std::floor(static_cast<double>(from) / length);
        lastPass = std::min(std::floor(static_cast<double>(to) / length), firstPass + 1000.0);
    }
    for (double pass = firstPass; pass <= lastPass; ++pass) {
        for (const ClipEvent& event : clip->events) {
            if (event.time > length) {
                continue;  // beyond the clip's end: never reached
            }
            const double at = pass * length + event.time;
            // An event exactly at `from` was already sent by the step that ended there, except
            // when the state has just been entered.
            const bool due = (at > from || (includeFrom && at >= from)) && at <= to;
            if (!due) {
                continue;
            }
            if (Object().SendMessage(event.operation, event.argument) == 0) {
                GetWorld().GetLog().Warning("Animation event '" + event.operation + "' of clip '" +
                                            clip->name + "' has no receiver on '" +
                                            Object().Name() + "'");
            }
            // The index alone would miss an event that plays the same state again, which leaves
            // current_ unchanged but sets passStartPending_.
            if (!StillRunning() || current_ != playing || passStartPending_) {
                return false;  // deactivated, destroyed, or an event switched or restarted it
            }
        }
    }
    return true;
}

void Animator::OnFrame() {
    Advance(GetWorld().Time().deltaTime);
}

void Animator::Advance(float seconds) {
    if (current_ < 0) {
        const AnimatorState* start = FindState(defaultState_);
        if (start == nullptr) {
            return;
        }
        Enter(*start);
    }
    // Runs before time moves on, so a state entered here already gets this frame's seconds,
    // counted from 0.
    TakeTransition();
    const AnimatorState& state = states_[static_cast<std::size_t>(current_)];
    const float before = stateTime_;
    stateTime_ += std::max(0.0f, seconds) * std::max(0.0f, state.speed);
    const bool passStart = passStartPending_;
    // Cleared before any event is sent, so that finding it set afterwards can only mean a new
    // entry.
    passStartPending_ = false;
    if (!state.clip) {
        return;
    }
    const std::shared_ptr<const AnimationClip> clip = state.clip;
    const float length = clip->Length();
    const bool looping = clip->loop && length > 0.0f;
    // A looping clip wraps, so 5 s into a 2 s clip samples 1 s; any other holds its last values
    // past the end.
    clip->Sample(Object(), looping ? std::fmod(stateTime_, length) : std::min(stateTime_, length));
    // A clip that has ended runs no more events until it is entered again.
    const float to = looping ? stateTime_ : std::min(stateTime_, length);
    // Once a clip has ended, `to` stays at its length and no longer exceeds `before`. A pass start
    // counts even if no time passed, so events at 0 still run with a zero step or speed.
    if ((to > before || passStart) && !FireEvents(before, to, passStart)) {
        return;
    }
    if (current_ >= 0 && WorkAhead()) {
        GetWorld().RequestFrame();
    }
}

// Whether the state needs further frames although nothing else may ask for one: a clip that has
// not ended, or an exit time not yet reached. The latter counts whether or not the transition's
// conditions are met.
bool Animator::WorkAhead() const {
    const AnimatorState& state = states_[static_cast<std::size_t>(current_)];
    const float length = state.clip ? state.clip->Length() : 0.0f;
    // A looping clip that changes the picture is drawn, and a drawn frame keeps the loop awake.
    if (state.clip && !state.clip->loop && stateTime_ < length) {
        return true;
    }
    const std::string& name = state.name;
    return std::any_of(transitions_.begin(), transitions_.end(), [&](const AnimatorTransition& t) {
        return (t.from.empty() || t.from == name) && t.hasExitTime && NormalizedTime() < t.exitTime;
    });
}

}  // namespace engine
