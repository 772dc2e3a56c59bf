#pragma once

#include <cstdint>
#include <string>
#include <variant>

#include "engine/core/ref.hpp"

namespace engine {

class SceneObject;

// The optional single argument of a named operation: none, text, 32-bit integer, float, bool or
// a scene object.
using Argument =
    std::variant<std::monostate, std::string, std::int32_t, float, bool, Ref<SceneObject>>;

enum class ArgumentKind { None, Text, Int, Float, Bool, Object };

inline ArgumentKind KindOf(const Argument& argument) {
    return static_cast<ArgumentKind>(argument.index());
}

const char* ArgumentKindName(ArgumentKind kind);

}  // namespace engine
