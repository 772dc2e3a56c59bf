#pragma once

#include <cstdint>
#include <string>

#include <nlohmann/json.hpp>

#include "engine/core/enum_names.hpp"
#include "engine/core/types.hpp"
#include "engine/graphics/texture.hpp"
#include "engine/physics/layer_mask.hpp"

namespace engine {
class Component;
class SceneObject;
class World;
}  // namespace engine

// Conversions from the JSON values of a script line to engine values, by the engine's own
// converters. Each throws ScriptError naming `what` (the field or argument) when the value has
// the wrong form.
namespace tiskora_run {

using Json = nlohmann::json;

bool ToBool(const Json& value, const std::string& what);
std::int32_t ToInt(const Json& value, const std::string& what);
float ToFloat(const Json& value, const std::string& what);
std::string ToText(const Json& value, const std::string& what);
engine::Vec2 ToVec2(const Json& value, const std::string& what);
engine::Vec3 ToVec3(const Json& value, const std::string& what);
engine::ColorF ToColorF(const Json& value, const std::string& what);  // [r, g, b, a] floats
// An enumeration's value, by name or by any 32-bit number.
std::int32_t ToEnumValue(const Json& value, const engine::EnumNames& names,
                         const std::string& what);
// A PNG path, or null for none.
engine::TextureHandle ToTexture(const Json& value, const std::string& what);
// The name of a scene object, or null for none.
engine::SceneObject* ToSceneObject(const Json& value, const std::string& what,
                                   engine::World& world);

// Sets the field `name` of the component from its JSON value, by the component's own field table
// (the one scene files use); textures are PNG paths and objects names of scene objects.
void SetField(engine::Component& component, const std::string& typeName, const std::string& name,
              const Json& value, engine::World& world);

}  // namespace tiskora_run
