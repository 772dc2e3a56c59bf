#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "engine/core/argument.hpp"
#include "engine/core/fields.hpp"

namespace engine {

// The forms a value may take. Scene files are written by designers and take names: an
// enumeration by its enumerator's name (a number there would be a typo no one sees, and would
// silently change meaning if the enumerators were numbered anew), a layer mask as its bits or a
// list of layers. Scripts and recordings are written by programs, which know the engine's values
// as numbers: they may also give an enumeration by its number (any 32-bit value; the engine
// keeps values without a name and treats them as the enumeration's own rules say) and a layer
// mask as any signed 32-bit number (-1 is every layer).
enum class ValueForms { Designer, Program };

// Where a decoded value's names lead: assets by name and objects by path. Each answer that cannot
// be given sets `error` to what was expected. A checking resolver (the first pass over a scene
// file, before its objects exist) may answer a reference with an empty Ref and no error.
class FieldResolver {
  public:
    virtual ~FieldResolver() = default;
    virtual TextureHandle Texture(std::string_view name, std::string& error) = 0;
    // A new blank texture of that size, owned by the one field that asked for it.
    virtual TextureHandle BlankTexture(int width, int height, std::string& error);
    virtual std::optional<engine::Sprite> Sprite(std::string_view name, std::string& error) = 0;
    virtual AudioClipHandle Clip(std::string_view name, std::string& error) = 0;
    virtual FontHandle Font(std::string_view name, std::string& error) = 0;
    virtual AnimatorControllerHandle Controller(std::string_view name, std::string& error) = 0;
    virtual MeshHandle Mesh(std::string_view name, std::string& error) = 0;
    virtual MaterialHandle Material(std::string_view name, std::string& error) = 0;
    virtual std::optional<Ref<SceneObject>> Object(std::string_view path, std::string& error) = 0;
    // The component on the object at `path` that `type` accepts; `typeName` (a registered type
    // name, or empty for the field's own type) narrows it.
    virtual std::optional<Ref<Component>> ComponentAt(std::string_view path,
                                                      std::string_view typeName,
                                                      const FieldType& type,
                                                      std::string& error) = 0;
    // Whether `operation` can run on the object at `path`: on the component of type `typeName`,
    // or on any of its components when empty. Sets `error` when not.
    virtual bool CanRun(std::string_view path, std::string_view typeName,
                        std::string_view operation, ArgumentKind argument, std::string& error) = 0;
    // The forms its values may take; a designer's unless a program wrote them.
    virtual ValueForms Forms() const { return ValueForms::Designer; }
};

// The JSON form of one field value, checked against the field's type; throws JsonLoadError with
// `pointer` (or a pointer below it) and what was expected there.
//   bool, int, float, text; Rgba8 [r, g, b, a] 0..255; ColorF [r, g, b, a]; Vec2 [x, y];
//   Vec3 [x, y, z]; an enumeration by name (or number, in the program forms); an array as an array;
//   an object {"object": path}; a component {"object": path, "component": "TypeName"} (or just the
//   path); assets by name (a texture may also be {"width": w, "height": h}, a new blank one); a
//   layer mask as a number or a list of layers; a click binding {"target", "component",
//   "operation", "argument"}.
FieldValue DecodeFieldValue(const nlohmann::json& value, const FieldType& type,
                            const std::string& pointer, FieldResolver& resolver);

// The argument of an operation: none (null), text, integer, float or bool.
Argument DecodeArgument(const nlohmann::json& value, const std::string& pointer);

// The plain conversions, each throwing JsonLoadError at `pointer` when the value has another form.
bool JsonToBool(const nlohmann::json& value, const std::string& pointer);
std::int32_t JsonToInt(const nlohmann::json& value, const std::string& pointer,
                       std::int64_t minimum = INT32_MIN, std::int64_t maximum = INT32_MAX);
float JsonToFloat(const nlohmann::json& value, const std::string& pointer);
std::string JsonToText(const nlohmann::json& value, const std::string& pointer);
Vec2 JsonToVec2(const nlohmann::json& value, const std::string& pointer);
Vec3 JsonToVec3(const nlohmann::json& value, const std::string& pointer);
Rgba8 JsonToRgba8(const nlohmann::json& value, const std::string& pointer);
ColorF JsonToColorF(const nlohmann::json& value, const std::string& pointer);
LayerMask JsonToLayerMask(const nlohmann::json& value, const std::string& pointer,
                          ValueForms forms = ValueForms::Designer);
std::int32_t JsonToEnum(const nlohmann::json& value, const EnumNames& names,
                        const std::string& pointer, ValueForms forms = ValueForms::Designer);

}  // namespace engine
