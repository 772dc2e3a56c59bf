#pragma once

#include <cstdint>
#include <string>
#include <variant>

#include "engine/core/ref.hpp"
#include "engine/core/types.hpp"
#include "engine/graphics/texture.hpp"

namespace engine {

class SceneObject;

// One argument of a named operation (or what it answers): none, text, 32-bit integer (also an
// enumeration's value), float, bool, a scene object, a vector, a float colour or a texture. Scene
// bindings, animation events and host messages give at most one, of the first six kinds; scripts
// give whole argument lists.
using Argument = std::variant<std::monostate, std::string, std::int32_t, float, bool,
                              Ref<SceneObject>, Vec2, Vec3, ColorF, TextureHandle>;

// The kinds, in the order of Argument's alternatives.
enum class ArgumentKind { None, Text, Int, Float, Bool, Object, Vec2, Vec3, Color, Texture };

inline ArgumentKind KindOf(const Argument& argument) {
    return static_cast<ArgumentKind>(argument.index());
}

const char* ArgumentKindName(ArgumentKind kind);

}  // namespace engine
