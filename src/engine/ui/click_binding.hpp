#pragma once

#include <string>

#include "engine/core/argument.hpp"
#include "engine/core/component.hpp"
#include "engine/core/ref.hpp"

namespace engine {

class Log;
class SceneObject;

// A handler bound to a button in the scene: the operation `operation` with its bound argument,
// run on one component (when `component` is set) or as a named message to the object `target`
// (every component there with that operation runs it).
struct ClickBinding {
    Ref<SceneObject> target;
    std::string operation;
    Argument argument;
    Ref<Component> component;

    // Runs it; logs a warning and returns false when the target is gone or nothing ran it.
    bool Run(Log& log) const;
};

}  // namespace engine
