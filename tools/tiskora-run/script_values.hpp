#pragma once

#include <cstdint>
#include <string>

#include <nlohmann/json.hpp>

#include "engine/core/types.hpp"
#include "engine/graphics/texture.hpp"
#include "engine/physics/layer_mask.hpp"
#include "paint/tiskora_enums.hpp"

namespace engine {
class SceneObject;
class World;
}  // namespace engine

// Conversions from the JSON values of a script line to engine values. Each throws ScriptError
// naming `what` (the field or argument) when the value has the wrong form.
namespace tiskora_run {

using Json = nlohmann::json;

bool ToBool(const Json& value, const std::string& what);
std::int32_t ToInt(const Json& value, const std::string& what);
float ToFloat(const Json& value, const std::string& what);
std::uint8_t ToByte(const Json& value, const std::string& what);
std::string ToText(const Json& value, const std::string& what);
engine::Vec2 ToVec2(const Json& value, const std::string& what);
engine::Vec3 ToVec3(const Json& value, const std::string& what);
engine::Rgba8 ToRgba8(const Json& value, const std::string& what);    // [r, g, b, a] bytes
engine::ColorF ToColorF(const Json& value, const std::string& what);  // [r, g, b, a] floats
paint::DrawMode ToDrawMode(const Json& value, const std::string& what);
paint::BrushProperties ToBrushProperties(const Json& value, const std::string& what);
paint::VectorBrush ToVectorBrush(const Json& value, const std::string& what);
engine::FilterMode ToFilterMode(const Json& value, const std::string& what);
engine::LayerMask ToLayerMask(const Json& value, const std::string& what);
// A PNG path, or null for none.
engine::TextureHandle ToTexture(const Json& value, const std::string& what);
// The name of a scene object, or null for none.
engine::SceneObject* ToSceneObject(const Json& value, const std::string& what,
                                   engine::World& world);

}  // namespace tiskora_run
