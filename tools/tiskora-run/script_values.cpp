#include "script_values.hpp"

#include <cmath>
#include <limits>

#include "engine/core/world.hpp"
#include "engine/graphics/image_file.hpp"
#include "script_error.hpp"

namespace tiskora_run {

namespace {

[[noreturn]] void Wrong(const std::string& what, const std::string& expected, const Json& value) {
    throw ScriptError(what + ": expected " + expected + ", got " + value.dump());
}

// An enumeration by name, or by number (any 32-bit value, as the engine keeps unknown ones).
template <class Enum, class FromName>
Enum ToEnum(const Json& value, const std::string& what, const std::string& names,
            FromName fromName) {
    if (value.is_string()) {
        if (const auto parsed = fromName(value.get<std::string>())) {
            return *parsed;
        }
        Wrong(what, "one of " + names + " or a number", value);
    }
    return static_cast<Enum>(ToInt(value, what));
}

}  // namespace

bool ToBool(const Json& value, const std::string& what) {
    if (!value.is_boolean()) {
        Wrong(what, "true or false", value);
    }
    return value.get<bool>();
}

std::int32_t ToInt(const Json& value, const std::string& what) {
    if (value.is_number_integer()) {
        const auto number = value.get<std::int64_t>();
        if (number >= std::numeric_limits<std::int32_t>::min() &&
            number <= std::numeric_limits<std::int32_t>::max()) {
            return static_cast<std::int32_t>(number);
        }
    } else if (value.is_number_unsigned() && value.get<std::uint64_t>() <= 2147483647u) {
        return static_cast<std::int32_t>(value.get<std::uint64_t>());
    }
    Wrong(what, "a 32-bit integer", value);
}

float ToFloat(const Json& value, const std::string& what) {
    if (!value.is_number()) {
        Wrong(what, "a number", value);
    }
    if (!(std::fabs(value.get<double>()) <= std::numeric_limits<float>::max())) {
        Wrong(what, "a number within the float range", value);
    }
    return value.get<float>();
}

std::uint8_t ToByte(const Json& value, const std::string& what) {
    const std::int32_t number = ToInt(value, what);
    if (number < 0 || number > 255) {
        Wrong(what, "a byte 0..255", value);
    }
    return static_cast<std::uint8_t>(number);
}

std::string ToText(const Json& value, const std::string& what) {
    if (!value.is_string()) {
        Wrong(what, "a text", value);
    }
    return value.get<std::string>();
}

engine::Vec2 ToVec2(const Json& value, const std::string& what) {
    if (!value.is_array() || value.size() != 2) {
        Wrong(what, "[x, y]", value);
    }
    return {ToFloat(value[0], what + ".x"), ToFloat(value[1], what + ".y")};
}

engine::Vec3 ToVec3(const Json& value, const std::string& what) {
    if (!value.is_array() || value.size() != 3) {
        Wrong(what, "[x, y, z]", value);
    }
    return {ToFloat(value[0], what + ".x"), ToFloat(value[1], what + ".y"),
            ToFloat(value[2], what + ".z")};
}

engine::Rgba8 ToRgba8(const Json& value, const std::string& what) {
    if (!value.is_array() || value.size() != 4) {
        Wrong(what, "[r, g, b, a] bytes", value);
    }
    return {ToByte(value[0], what), ToByte(value[1], what), ToByte(value[2], what),
            ToByte(value[3], what)};
}

engine::ColorF ToColorF(const Json& value, const std::string& what) {
    if (!value.is_array() || value.size() != 4) {
        Wrong(what, "[r, g, b, a] numbers", value);
    }
    return {ToFloat(value[0], what), ToFloat(value[1], what), ToFloat(value[2], what),
            ToFloat(value[3], what)};
}

paint::DrawMode ToDrawMode(const Json& value, const std::string& what) {
    return ToEnum<paint::DrawMode>(value, what, "Default, CustomBrush, FloodFill, Pattern",
                                   paint::DrawModeFromName);
}

paint::BrushProperties ToBrushProperties(const Json& value, const std::string& what) {
    return ToEnum<paint::BrushProperties>(value, what, "Clear, Default, Simple, Pattern",
                                          paint::BrushPropertiesFromName);
}

paint::VectorBrush ToVectorBrush(const Json& value, const std::string& what) {
    return ToEnum<paint::VectorBrush>(value, what, "Circle", paint::VectorBrushFromName);
}

engine::FilterMode ToFilterMode(const Json& value, const std::string& what) {
    if (value == "Point" || value == 0) {
        return engine::FilterMode::Point;
    }
    if (value == "Bilinear" || value == 1) {
        return engine::FilterMode::Bilinear;
    }
    Wrong(what, "Point or Bilinear (0 or 1)", value);
}

engine::LayerMask ToLayerMask(const Json& value, const std::string& what) {
    if (value.is_number_unsigned() && value.get<std::uint64_t>() <= 0xFFFFFFFFu) {
        return {static_cast<std::uint32_t>(value.get<std::uint64_t>())};
    }
    return {static_cast<std::uint32_t>(ToInt(value, what))};
}

engine::TextureHandle ToTexture(const Json& value, const std::string& what) {
    if (value.is_null()) {
        return nullptr;
    }
    if (!value.is_string()) {
        Wrong(what, "a PNG path or null", value);
    }
    engine::ImageLoadResult loaded = engine::LoadPng(value.get<std::string>());
    if (!loaded.texture) {
        throw ScriptError(what + ": cannot load " + value.get<std::string>() + ": " + loaded.error);
    }
    return loaded.texture;
}

engine::SceneObject* ToSceneObject(const Json& value, const std::string& what,
                                   engine::World& world) {
    if (value.is_null()) {
        return nullptr;
    }
    engine::SceneObject* object = world.FindObject(ToText(value, what));
    if (object == nullptr) {
        throw ScriptError(what + ": no scene object named " + value.dump());
    }
    return object;
}

}  // namespace tiskora_run
