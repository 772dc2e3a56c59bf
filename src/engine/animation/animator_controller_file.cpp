/*
 * Turns the JSON text of an animation state machine into a shared controller, or into one error
 * that says where the text is wrong. ParseAnimatorController checks the nesting, parses, and hands
 * the tree to ReadController, which walks it with a JSON pointer growing beside each node. The
 * readers throw JsonLoadError with that pointer at the first mismatch, and the entry point catches
 * it, so a half-built controller is never returned. Parameters and states are read before the
 * default state and the transitions, since the names used there are looked up in what has been
 * read so far.
 */
#include "engine/animation/animator_controller_file.hpp"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>
#include <limits>
#include <utility>

#include "engine/assets/json_load_error.hpp"
#include "engine/assets/json_only_keys.hpp"
#include "engine/core/text_limits.hpp"
#include "engine/scene/field_json.hpp"

namespace engine {

namespace {

using nlohmann::json;

// Gives back the node it was given, so a check can sit inside an expression. It has to come before
// a key lookup: find() on a JSON value that is not an object returns end(), so a number in place
// of a state would look like an object with its keys missing.
const json& Object(const json& node, const std::string& at) {
    if (!node.is_object()) {
        throw JsonLoadError(at, "an object");
    }
    return node;
}

// The loops below rely on this check, as size() also answers for other kinds: 1 for a number, the
// member count for an object. Indexing such a value would then throw the library's own type error,
// which ParseAnimatorController does not catch.
const json& Array(const json& node, const std::string& at) {
    if (!node.is_array()) {
        throw JsonLoadError(at, "an array");
    }
    return node;
}

// Only an absent key gives the fallback; a key written as null still goes to `read`. The
// fallback's type is what `read` returns and is not deduced from the argument, so a call may pass
// anything that converts to it.
template <class Read>
auto Optional(const json& object, const std::string& at, const char* key,
              decltype(std::declval<Read>()(object, at)) fallback, Read read) {
    const auto it = object.find(key);
    return it == object.end() ? fallback : read(*it, JsonPointerAppend(at, key));
}

// The pointer in the error names the missing key itself, such as /states/0/name, although the text
// has nothing at that place. The result refers into the parsed tree and must not outlive it.
const json& Required(const json& object, const std::string& at, const char* key) {
    const auto it = object.find(key);
    if (it == object.end()) {
        throw JsonLoadError(JsonPointerAppend(at, key), "a value (it is required)");
    }
    return *it;
}

Argument ReadArgument(const json& node, const std::string& at) {
    if (node.is_string()) {
        return node.get<std::string>();
    }
    if (node.is_boolean()) {
        return node.get<bool>();
    }
    // Integers must be tested before is_number(), which is true for them too. The way the number
    // is written decides the type: 1 becomes a 32-bit integer, 1.0 a float, and 2147483648 is
    // refused, being one above the largest 32-bit value.
    if (node.is_number_integer()) {
        const auto value = node.get<std::int64_t>();
        if (value < std::numeric_limits<std::int32_t>::min() ||
            value > std::numeric_limits<std::int32_t>::max()) {
            throw JsonLoadError(at, "an integer of 32 bits");
        }
        return static_cast<std::int32_t>(value);
    }
    if (node.is_number()) {
        return JsonToFloat(node, at);
    }
    throw JsonLoadError(at, "a text, number or bool");
}

// Compares the text with each row in turn, case included, and collects the names it passes, so
// that a miss can list all the accepted ones in its error. A property without a row in the table
// cannot be loaded from a file.
AnimatedProperty ReadProperty(const json& node, const std::string& at) {
    static const std::pair<const char*, AnimatedProperty> kNames[] = {
        {"LocalPositionX", AnimatedProperty::LocalPositionX},
        {"LocalPositionY", AnimatedProperty::LocalPositionY},
        {"LocalPositionZ", AnimatedProperty::LocalPositionZ},
        {"LocalScaleX", AnimatedProperty::LocalScaleX},
        {"LocalScaleY", AnimatedProperty::LocalScaleY},
        {"LocalScaleZ", AnimatedProperty::LocalScaleZ},
        {"ColorR", AnimatedProperty::ColorR},
        {"ColorG", AnimatedProperty::ColorG},
        {"ColorB", AnimatedProperty::ColorB},
        {"ColorA", AnimatedProperty::ColorA},
        {"CanvasGroupAlpha", AnimatedProperty::CanvasGroupAlpha},
        {"Active", AnimatedProperty::Active},
    };
    const std::string name = JsonToText(node, at);
    std::string known;
    for (const auto& [n, property] : kNames) {
        if (name == n) {
            return property;
        }
        known += (known.empty() ? "" : ", ") + std::string(n);
    }
    throw JsonLoadError(at, "a property name: " + known);
}

// `name` is used when the clip has no name of its own; ReadController passes the name of the
// state. The clip can be changed only in here, as it is handed out as a pointer to const.
std::shared_ptr<const AnimationClip> ReadClip(const json& node, const std::string& at,
                                              std::string name) {
    Object(node, at);
    OnlyKeys(node, at, {"name", "length", "loop", "curves", "events"});
    auto clip = std::make_shared<AnimationClip>();
    clip->name = Optional(node, at, "name", std::move(name), JsonToText);
    clip->length = Optional(node, at, "length", 0.0f, JsonToFloat);
    clip->loop = Optional(node, at, "loop", false, JsonToBool);
    if (const auto curves = node.find("curves"); curves != node.end()) {
        const std::string curvesAt = JsonPointerAppend(at, "curves");
        Array(*curves, curvesAt);
        for (std::size_t i = 0; i < curves->size(); ++i) {
            const std::string curveAt = JsonPointerAppend(curvesAt, i);
            const json& c = Object((*curves)[i], curveAt);
            OnlyKeys(c, curveAt, {"path", "property", "stepped", "keys"});
            PropertyCurve curve;
            curve.path = Optional(c, curveAt, "path", std::string(), JsonToText);
            curve.property = ReadProperty(Required(c, curveAt, "property"),
                                          JsonPointerAppend(curveAt, "property"));
            curve.stepped = Optional(c, curveAt, "stepped", false, JsonToBool);
            const std::string keysAt = JsonPointerAppend(curveAt, "keys");
            const json& keys = Array(Required(c, curveAt, "keys"), keysAt);
            for (std::size_t k = 0; k < keys.size(); ++k) {
                const std::string keyAt = JsonPointerAppend(keysAt, k);
                // The size is checked before indexing because [] on a const JSON array does no
                // bounds check.
                if (!keys[k].is_array() || keys[k].size() != 2) {
                    throw JsonLoadError(keyAt, "a key [time, value]");
                }
                Keyframe key{JsonToFloat(keys[k][0], JsonPointerAppend(keyAt, 0)),
                             JsonToFloat(keys[k][1], JsonPointerAppend(keyAt, 1))};
                // Times may repeat but not fall: [0.3, 0] followed by [0.3, 1] is accepted, [0.5,
                // 0] followed by [0.3, 1] is refused. The first key has nothing to be compared
                // with, and an empty key list passes.
                if (!curve.keys.empty() && key.time < curve.keys.back().time) {
                    throw JsonLoadError(keyAt, "keys in time order");
                }
                curve.keys.push_back(key);
            }
            clip->curves.push_back(std::move(curve));
        }
    }
    if (const auto events = node.find("events"); events != node.end()) {
        const std::string eventsAt = JsonPointerAppend(at, "events");
        Array(*events, eventsAt);
        for (std::size_t i = 0; i < events->size(); ++i) {
            const std::string eventAt = JsonPointerAppend(eventsAt, i);
            const json& e = Object((*events)[i], eventAt);
            OnlyKeys(e, eventAt, {"time", "operation", "argument"});
            ClipEvent event;
            event.time = Optional(e, eventAt, "time", 0.0f, JsonToFloat);
            event.operation = JsonToText(Required(e, eventAt, "operation"),
                                         JsonPointerAppend(eventAt, "operation"));
            // Looked up by hand, since Optional would need a fallback; without an argument the
            // event keeps the default that ClipEvent gives it.
            if (const auto argument = e.find("argument"); argument != e.end()) {
                event.argument = ReadArgument(*argument, JsonPointerAppend(eventAt, "argument"));
            }
            clip->events.push_back(std::move(event));
        }
    }
    return clip;
}

// The empty pointer stands for the root, so the places below it start with a slash and a key. A
// throw drops the controller built so far, which nothing else holds yet.
AnimatorControllerHandle ReadController(const json& root, std::string name) {
    Object(root, "");
    OnlyKeys(root, "", {"parameters", "defaultState", "states", "transitions"});
    auto controller = std::make_shared<AnimatorController>();
    controller->name = std::move(name);

    // Both lookups see the controller as it grows, so their answer depends on how much has been
    // read when they are called.
    const auto hasParameter = [&](std::string_view parameter) {
        return std::any_of(controller->parameters.begin(), controller->parameters.end(),
                           [&](const AnimatorParameterSpec& p) { return p.name == parameter; });
    };
    const auto hasState = [&](std::string_view state) {
        return std::any_of(controller->states.begin(), controller->states.end(),
                           [&](const AnimatorState& s) { return s.name == state; });
    };

    if (const auto parameters = root.find("parameters"); parameters != root.end()) {
        Array(*parameters, "/parameters");
        for (std::size_t i = 0; i < parameters->size(); ++i) {
            const std::string at = JsonPointerAppend("/parameters", i);
            const json& p = Object((*parameters)[i], at);
            OnlyKeys(p, at, {"name", "type", "default"});
            AnimatorParameterSpec spec;
            spec.name = JsonToText(Required(p, at, "name"), JsonPointerAppend(at, "name"));
            // Asked before the entry is added, so it is compared with the earlier ones only, and
            // of two equal names the second is reported.
            if (hasParameter(spec.name)) {
                throw JsonLoadError(JsonPointerAppend(at, "name"), "a parameter name not used yet");
            }
            const std::string type =
                JsonToText(Required(p, at, "type"), JsonPointerAppend(at, "type"));
            if (type == "Trigger") {
                spec.type = AnimatorParameterType::Trigger;
            } else if (type == "Bool") {
                spec.type = AnimatorParameterType::Bool;
            } else {
                throw JsonLoadError(JsonPointerAppend(at, "type"), "\"Trigger\" or \"Bool\"");
            }
            spec.defaultValue = Optional(p, at, "default", false, JsonToBool);
            controller->parameters.push_back(std::move(spec));
        }
    }
    if (const auto states = root.find("states"); states != root.end()) {
        Array(*states, "/states");
        for (std::size_t i = 0; i < states->size(); ++i) {
            const std::string at = JsonPointerAppend("/states", i);
            const json& s = Object((*states)[i], at);
            OnlyKeys(s, at, {"name", "speed", "clip"});
            AnimatorState state;
            state.name = JsonToText(Required(s, at, "name"), JsonPointerAppend(at, "name"));
            if (hasState(state.name)) {
                throw JsonLoadError(JsonPointerAppend(at, "name"), "a state name not used yet");
            }
            state.speed = Optional(s, at, "speed", 1.0f, JsonToFloat);
            // The state's name is copied here, not moved, because the state still needs it. A
            // state without a clip is accepted.
            if (const auto clip = s.find("clip"); clip != s.end()) {
                state.clip = ReadClip(*clip, JsonPointerAppend(at, "clip"), state.name);
            }
            controller->states.push_back(std::move(state));
        }
    }
    // An empty name skips the lookup, so a file without states or without a default still loads.
    controller->defaultState = Optional(root, "", "defaultState", std::string(), JsonToText);
    if (!controller->defaultState.empty() && !hasState(controller->defaultState)) {
        throw JsonLoadError("/defaultState", "the name of one of the states");
    }
    if (const auto transitions = root.find("transitions"); transitions != root.end()) {
        Array(*transitions, "/transitions");
        for (std::size_t i = 0; i < transitions->size(); ++i) {
            const std::string at = JsonPointerAppend("/transitions", i);
            const json& t = Object((*transitions)[i], at);
            OnlyKeys(
                t, at,
                {"from", "to", "conditions", "hasExitTime", "exitTime", "canTransitionToSelf"});
            AnimatorTransition transition;
            // An absent source and "" mean the same, any state, so only a non-empty one is looked
            // up.
            transition.from = Optional(t, at, "from", std::string(), JsonToText);
            if (!transition.from.empty() && !hasState(transition.from)) {
                throw JsonLoadError(JsonPointerAppend(at, "from"),
                                    "the name of one of the states (or \"\" for any state)");
            }
            // The target has no such wildcard: it is required, and an empty text is looked up like
            // any other name.
            transition.to = JsonToText(Required(t, at, "to"), JsonPointerAppend(at, "to"));
            if (!hasState(transition.to)) {
                throw JsonLoadError(JsonPointerAppend(at, "to"), "the name of one of the states");
            }
            if (const auto conditions = t.find("conditions"); conditions != t.end()) {
                const std::string conditionsAt = JsonPointerAppend(at, "conditions");
                Array(*conditions, conditionsAt);
                for (std::size_t c = 0; c < conditions->size(); ++c) {
                    const std::string conditionAt = JsonPointerAppend(conditionsAt, c);
                    const json& cj = Object((*conditions)[c], conditionAt);
                    OnlyKeys(cj, conditionAt, {"parameter", "mode"});
                    AnimatorCondition condition;
                    condition.parameter = JsonToText(Required(cj, conditionAt, "parameter"),
                                                     JsonPointerAppend(conditionAt, "parameter"));
                    if (!hasParameter(condition.parameter)) {
                        throw JsonLoadError(JsonPointerAppend(conditionAt, "parameter"),
                                            "the name of one of the parameters");
                    }
                    // A condition without a mode is read as If. The text must match exactly, so
                    // "if" is refused.
                    const std::string mode =
                        Optional(cj, conditionAt, "mode", std::string("If"), JsonToText);
                    if (mode == "If") {
                        condition.mode = ConditionMode::If;
                    } else if (mode == "IfNot") {
                        condition.mode = ConditionMode::IfNot;
                    } else {
                        throw JsonLoadError(JsonPointerAppend(conditionAt, "mode"),
                                            "\"If\" or \"IfNot\"");
                    }
                    transition.conditions.push_back(std::move(condition));
                }
            }
            // exitTime goes through its reader even when hasExitTime is false, so a text in its
            // place still fails the load.
            transition.hasExitTime = Optional(t, at, "hasExitTime", false, JsonToBool);
            transition.exitTime = Optional(t, at, "exitTime", 1.0f, JsonToFloat);
            transition.canTransitionToSelf =
                Optional(t, at, "canTransitionToSelf", false, JsonToBool);
            controller->transitions.push_back(std::move(transition));
        }
    }
    return controller;
}

}  // namespace

// On success the error is empty, on failure the controller is null. `name` does not come from the
// text: it is the caller's label and becomes the controller's name.
AnimatorControllerParse ParseAnimatorController(std::string_view text, std::string name) {
    if (std::string nesting = JsonNestingRefusal(text); !nesting.empty()) {
        return {nullptr, std::move(nesting)};
    }
    // With exceptions off, bad text gives a discarded value instead of a parse error that the
    // catch below would not take. Neither this error nor the nesting one gets a pointer, because
    // there is no tree yet to point into.
    json root = json::parse(text, nullptr, /*allow_exceptions=*/false);
    if (root.is_discarded()) {
        return {nullptr, "not JSON"};
    }
    try {
        return {ReadController(root, std::move(name)), {}};
    } catch (const JsonLoadError& e) {
        // The pointer to the root is an empty text and is shown as "/": the text [] gives "/:
        // expected an object".
        return {nullptr,
                (e.Pointer().empty() ? std::string("/") : e.Pointer()) + ": expected " + e.what()};
    }
}

}  // namespace engine
