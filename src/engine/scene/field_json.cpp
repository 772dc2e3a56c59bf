/*
 * Turns JSON values into typed field values, refusing whatever does not fit the field's type.
 * DecodeFieldValue picks a branch by the field's kind: plain values go to the JsonTo converters,
 * arrays recurse into their elements, and names and paths are handed to the FieldResolver. The
 * resolver reports failure through an `error` text, which is turned here into a JsonLoadError. The
 * JSON pointer grows on the way down, so an exception names the innermost place that was wrong.
 * The resolver also says which value forms are allowed, which matters only to enumerations and
 * layer masks.
 */
#include "engine/scene/field_json.hpp"

#include <cmath>
#include <limits>
#include <memory>

#include "engine/assets/json_load_error.hpp"
#include "engine/ui/click_binding.hpp"

namespace engine {

using nlohmann::json;

namespace {

// The largest blank texture a scene may ask for, per side: bigger is a typo, not a picture.
constexpr int kMaxBlankTextureSide = 4096;

// Used only to word an error; a field that names no component type gets a general phrase.
std::string ComponentTypeNameOf(const FieldType& type) {
    return type.componentTypeName.empty() ? std::string("the component") : type.componentTypeName;
}

// Must run before the elements are indexed: operator[] on a const json array does not check its
// bounds. The size has to match exactly, so a longer array is refused too; the elements' own types
// are left to the caller.
void RequireArray(const json& value, std::size_t size, const std::string& pointer,
                  const char* expected) {
    if (!value.is_array() || value.size() != size) {
        throw JsonLoadError(pointer, expected);
    }
}

// Returns the object's path and, when `component` is given, writes the component's type name
// there. A null `component` means that the caller takes plain objects only, so a "component" key
// is then an error. With a bare string, or an object without that key, `*component` keeps its
// value, so callers pass an empty string to tell "not given".
std::string ReferencePath(const json& value, const std::string& pointer, std::string* component) {
    if (value.is_string()) {
        return value.get<std::string>();
    }
    if (!value.is_object() || !value.contains("object")) {
        throw JsonLoadError(pointer, component != nullptr
                                         ? "{\"object\": path, \"component\": \"TypeName\"}"
                                         : "{\"object\": path}");
    }
    // Unknown keys are refused at their own pointer, so that a misspelt "component" is reported
    // instead of silently ignored.
    for (const auto& [key, unused] : value.items()) {
        if (key != "object" && (component == nullptr || key != "component")) {
            throw JsonLoadError(
                JsonPointerAppend(pointer, key),
                component != nullptr ? "only \"object\" and \"component\"" : "only \"object\"");
        }
    }
    if (component != nullptr && value.contains("component")) {
        *component = JsonToText(value["component"], JsonPointerAppend(pointer, "component"));
    }
    return JsonToText(value["object"], JsonPointerAppend(pointer, "object"));
}

// Callers write the resolver call as the first argument and the `error` it fills as the second.
// That works in any order of evaluation because `error` is a reference, read only in the body;
// taken by value, it could be copied before the call filled it. The handle itself is not tested:
// an empty one without an error is passed on.
template <class Handle>
Handle Resolved(Handle handle, const std::string& error, const std::string& pointer) {
    if (!error.empty()) {
        throw JsonLoadError(pointer, error);
    }
    return handle;
}

// Checks the shape and the texts first, then resolves the argument, the target and the component,
// and last asks whether the operation can run. "target" and "operation" are required, "component"
// and "argument" optional. A null is refused like any other value that is not an object.
FieldValue DecodeClickBinding(const json& value, const std::string& pointer,
                              FieldResolver& resolver) {
    if (!value.is_object()) {
        throw JsonLoadError(pointer, FieldKindName(FieldKind::ClickBinding));
    }
    for (const auto& [key, unused] : value.items()) {
        if (key != "target" && key != "component" && key != "operation" && key != "argument") {
            throw JsonLoadError(JsonPointerAppend(pointer, key),
                                "only \"target\", \"component\", \"operation\" and \"argument\"");
        }
    }
    // Checked before value["target"] is read, since operator[] on a const json object requires the
    // key to exist. The error points at the absent key itself.
    if (!value.contains("target")) {
        throw JsonLoadError(JsonPointerAppend(pointer, "target"), "the path of the target object");
    }
    if (!value.contains("operation")) {
        throw JsonLoadError(JsonPointerAppend(pointer, "operation"), "the name of an operation");
    }
    const std::string targetAt = JsonPointerAppend(pointer, "target");
    const std::string target = JsonToText(value["target"], targetAt);
    const std::string operation =
        JsonToText(value["operation"], JsonPointerAppend(pointer, "operation"));
    std::string componentType;
    if (value.contains("component")) {
        componentType = JsonToText(value["component"], JsonPointerAppend(pointer, "component"));
    }
    Argument argument;
    if (value.contains("argument")) {
        const std::string argumentAt = JsonPointerAppend(pointer, "argument");
        const json& given = value["argument"];
        // Only the object form means a scene object: a bare "a/b" stays a text argument, although
        // ReferencePath alone would take it as a path.
        if (given.is_object()) {
            // A scene object as the argument: {"object": path}.
            std::string error;
            const auto object = resolver.Object(ReferencePath(given, argumentAt, nullptr), error);
            if (!object) {
                throw JsonLoadError(argumentAt, error);
            }
            argument = *object;
        } else {
            argument = DecodeArgument(given, argumentAt);
        }
    }

    // Filled in while still mutable, then returned as a pointer to const, so whoever holds the
    // field value cannot change the binding through it.
    auto binding = std::make_shared<ClickBinding>();
    binding->operation = operation;
    binding->argument = argument;
    std::string error;
    if (const auto object = resolver.Object(target, error)) {
        binding->target = *object;
    } else {
        throw JsonLoadError(targetAt, error);
    }
    // ComponentAt wants a field type to match against, and a binding has none of its own, so one
    // is made up that names the very type asked for. Without a "component", binding->component
    // stays as constructed.
    if (!componentType.empty()) {
        FieldType anyComponent;
        anyComponent.kind = FieldKind::ComponentRef;
        anyComponent.componentTypeName = componentType;
        const auto component = resolver.ComponentAt(target, componentType, anyComponent, error);
        if (!component) {
            throw JsonLoadError(JsonPointerAppend(pointer, "component"), error);
        }
        binding->component = *component;
    }
    // Comes last because it needs the kind of the decoded argument. An empty componentType leaves
    // the choice of component open. A refusal is reported at "operation", even when the argument's
    // kind is the cause.
    if (!resolver.CanRun(target, componentType, operation, KindOf(argument), error)) {
        throw JsonLoadError(JsonPointerAppend(pointer, "operation"), error);
    }
    return {std::shared_ptr<const ClickBinding>(std::move(binding))};
}

}  // namespace

// The default makes a new texture on each call and never sets the error, so the caller's Resolved
// lets the handle through. A resolver that must not create textures has to override it.
TextureHandle FieldResolver::BlankTexture(int width, int height, std::string&) {
    return MakeTexture(width, height);
}

// Nothing is converted: 0, 1 and "true" are refused.
bool JsonToBool(const json& value, const std::string& pointer) {
    if (!value.is_boolean()) {
        throw JsonLoadError(pointer, "true or false");
    }
    return value.get<bool>();
}

// Takes integers and also floats without a fraction, both held to minimum..maximum inclusive. The
// bounds are 64-bit but the result is cast to 32 bits, so callers must keep them within the 32-bit
// range.
std::int32_t JsonToInt(const json& value, const std::string& pointer, std::int64_t minimum,
                       std::int64_t maximum) {
    // A lambda, so that the text is built only on failure. The full 32-bit range reads as plain
    // "an integer"; a narrower one is spelt out, such as "an integer in 0..255".
    const auto range = [&] {
        return minimum == std::numeric_limits<std::int32_t>::min() &&
                       maximum == std::numeric_limits<std::int32_t>::max()
                   ? std::string("an integer")
                   : "an integer in " + std::to_string(minimum) + ".." + std::to_string(maximum);
    };
    // Unsigned numbers count as integers here too. 18446744073709551615 read as int64_t would be
    // -1 and pass the default range, so it is compared as unsigned first.
    if (value.is_number_integer()) {
        // Unsigned values beyond the signed range are out of range too.
        if (value.is_number_unsigned() &&
            value.get<std::uint64_t>() > static_cast<std::uint64_t>(maximum)) {
            throw JsonLoadError(pointer, range());
        }
        const auto number = value.get<std::int64_t>();
        if (number < minimum || number > maximum) {
            throw JsonLoadError(pointer, range());
        }
        return static_cast<std::int32_t>(number);
    }
    // 3.0 is taken as 3, while 3.5 falls through to the throw at the end. The range is tested
    // before the cast, because casting a double outside the integer's range is undefined.
    if (value.is_number_float()) {
        const double number = value.get<double>();
        if (std::isfinite(number) && number == std::floor(number) &&
            number >= static_cast<double>(minimum) && number <= static_cast<double>(maximum)) {
            return static_cast<std::int32_t>(number);
        }
    }
    throw JsonLoadError(pointer, range());
}

// Integers are accepted as well. The size is tested while the value is still a double: 1e39 is
// finite there but beyond a float.
float JsonToFloat(const json& value, const std::string& pointer) {
    if (!value.is_number()) {
        throw JsonLoadError(pointer, "a number");
    }
    const double number = value.get<double>();
    if (!std::isfinite(number) || std::abs(number) > std::numeric_limits<float>::max()) {
        throw JsonLoadError(pointer, "a finite number");
    }
    return static_cast<float>(number);
}

// An empty text passes; callers for whom it means something must test for it themselves.
std::string JsonToText(const json& value, const std::string& pointer) {
    if (!value.is_string()) {
        throw JsonLoadError(pointer, "a text");
    }
    return value.get<std::string>();
}

// The shape is reported at the vector itself, a bad element at its own index.
Vec2 JsonToVec2(const json& value, const std::string& pointer) {
    RequireArray(value, 2, pointer, "a vector [x, y]");
    return {JsonToFloat(value[0], JsonPointerAppend(pointer, 0)),
            JsonToFloat(value[1], JsonPointerAppend(pointer, 1))};
}

Vec3 JsonToVec3(const json& value, const std::string& pointer) {
    RequireArray(value, 3, pointer, "a vector [x, y, z]");
    return {JsonToFloat(value[0], JsonPointerAppend(pointer, 0)),
            JsonToFloat(value[1], JsonPointerAppend(pointer, 1)),
            JsonToFloat(value[2], JsonPointerAppend(pointer, 2))};
}

// Each channel goes through JsonToInt, so 128.0 is accepted and 256 throws at its own index; the
// cast to a byte therefore loses nothing.
Rgba8 JsonToRgba8(const json& value, const std::string& pointer) {
    RequireArray(value, 4, pointer, "a colour [r, g, b, a] of bytes 0..255");
    const auto byte = [&](std::size_t i) {
        return static_cast<std::uint8_t>(
            JsonToInt(value[i], JsonPointerAppend(pointer, i), 0, 255));
    };
    return {byte(0), byte(1), byte(2), byte(3)};
}

// Unlike the byte colour, the channels have no range: 1.5 or -0.2 passes.
ColorF JsonToColorF(const json& value, const std::string& pointer) {
    RequireArray(value, 4, pointer, "a colour [r, g, b, a] of numbers");
    return {JsonToFloat(value[0], JsonPointerAppend(pointer, 0)),
            JsonToFloat(value[1], JsonPointerAppend(pointer, 1)),
            JsonToFloat(value[2], JsonPointerAppend(pointer, 2)),
            JsonToFloat(value[3], JsonPointerAppend(pointer, 3))};
}

// An integer is taken as the bits themselves, an array as layer numbers to be combined. In the
// program forms -1 and 4294967295 give the same mask, 0xFFFFFFFF; in the designer's forms -1 is
// refused. A number with a fraction part, even 3.0, is neither form and throws.
LayerMask JsonToLayerMask(const json& value, const std::string& pointer, ValueForms forms) {
    if (value.is_number_integer()) {
        // A non-negative number may be stored as signed or unsigned, depending on how the json was
        // made, so both are let in here.
        if (value.is_number_unsigned() || value.get<std::int64_t>() >= 0) {
            const auto bits = value.get<std::uint64_t>();
            if (bits <= 0xFFFFFFFFull) {
                return {static_cast<std::uint32_t>(bits)};
            }
        } else if (forms == ValueForms::Program && value.get<std::int64_t>() >= INT32_MIN) {
            // A signed 32-bit mask: its two's complement bits.
            return {
                static_cast<std::uint32_t>(static_cast<std::int32_t>(value.get<std::int64_t>()))};
        }
        throw JsonLoadError(pointer, forms == ValueForms::Program
                                         ? "a layer mask of 32 bits, signed or not"
                                         : "a layer mask of 32 bits");
    }
    if (!value.is_array()) {
        throw JsonLoadError(pointer, FieldKindName(FieldKind::LayerMask));
    }
    // Layers are OR-ed together, so their order and repeats do not matter. Each must be in 0..31,
    // one for each bit of the mask.
    LayerMask mask;
    for (std::size_t i = 0; i < value.size(); ++i) {
        mask.bits |=
            LayerMask::OfLayer(JsonToInt(value[i], JsonPointerAppend(pointer, i), 0, 31)).bits;
    }
    return mask;
}

// Names are tried first in both forms. A program may also give a number, which is returned even
// when no enumerator has it, so callers must be ready for values without a name.
std::int32_t JsonToEnum(const json& value, const EnumNames& names, const std::string& pointer,
                        ValueForms forms) {
    if (value.is_string()) {
        if (const auto found = names.ValueOf(value.get<std::string>())) {
            return *found;
        }
    }
    if (forms == ValueForms::Program && value.is_number_integer()) {
        // Unsigned values are compared as unsigned, so that a huge one cannot wrap into the 32-bit
        // range and be accepted.
        const bool fits = value.is_number_unsigned() ? value.get<std::uint64_t>() <= INT32_MAX
                                                     : value.get<std::int64_t>() >= INT32_MIN &&
                                                           value.get<std::int64_t>() <= INT32_MAX;
        if (fits) {
            return static_cast<std::int32_t>(value.get<std::int64_t>());
        }
    }
    // Reached by an unknown name, a number that is not allowed or does not fit, and every other
    // type. The message lists the names in the order of the entries.
    std::string known;
    for (const auto& [name, unused] : names.entries) {
        known += (known.empty() ? "" : ", ") + name;
    }
    throw JsonLoadError(
        pointer, "one of " + known + (forms == ValueForms::Program ? ", or a 32-bit number" : ""));
}

// The JSON type alone decides the kind of argument. Objects end in the throw, so
// DecodeClickBinding handles its {"object": path} form before calling this.
Argument DecodeArgument(const json& value, const std::string& pointer) {
    if (value.is_null()) {
        return {};
    }
    if (value.is_string()) {
        return value.get<std::string>();
    }
    if (value.is_boolean()) {
        return value.get<bool>();
    }
    // Must come before is_number, which is true for integers too: 3 becomes an integer and 3.0 a
    // float. An integer beyond 32 bits throws and does not fall back to a float.
    if (value.is_number_integer()) {
        return JsonToInt(value, pointer);
    }
    if (value.is_number()) {
        return JsonToFloat(value, pointer);
    }
    throw JsonLoadError(pointer,
                        "an argument: a text, a number, true or false (or, in a click "
                        "binding, {\"object\": path})");
}

// A null gives an empty reference or handle for objects, components and assets other than sprites;
// the remaining kinds refuse it.
FieldValue DecodeFieldValue(const json& value, const FieldType& type, const std::string& pointer,
                            FieldResolver& resolver) {
    std::string error;
    switch (type.kind) {
        case FieldKind::Bool:
            return {JsonToBool(value, pointer)};
        case FieldKind::Int:
            return {JsonToInt(value, pointer, type.minimum, type.maximum)};
        case FieldKind::Float:
            return {JsonToFloat(value, pointer)};
        case FieldKind::Text:
            return {JsonToText(value, pointer)};
        case FieldKind::Rgba8:
            return {JsonToRgba8(value, pointer)};
        case FieldKind::ColorF:
            return {JsonToColorF(value, pointer)};
        case FieldKind::Vec2:
            return {JsonToVec2(value, pointer)};
        case FieldKind::Vec3:
            return {JsonToVec3(value, pointer)};
        case FieldKind::Enum:
            // The names are dereferenced unchecked, so an Enum field's type must carry them, just
            // as an Array field's type must carry its element type.
            return {JsonToEnum(value, *type.enumNames, pointer, resolver.Forms())};
        case FieldKind::LayerMask:
            return {JsonToLayerMask(value, pointer, resolver.Forms())};
        // Elements are decoded in order by this same function, so arrays may nest. The first bad
        // element throws, and the items decoded so far are dropped.
        case FieldKind::Array: {
            if (!value.is_array()) {
                throw JsonLoadError(pointer, "an array");
            }
            FieldArray items;
            items.reserve(value.size());
            for (std::size_t i = 0; i < value.size(); ++i) {
                items.push_back(DecodeFieldValue(value[i], *type.element,
                                                 JsonPointerAppend(pointer, i), resolver));
            }
            return {std::move(items)};
        }
        case FieldKind::ObjectRef: {
            if (value.is_null()) {
                return {Ref<SceneObject>()};
            }
            const std::string path = ReferencePath(value, pointer, nullptr);
            // Success is judged by the optional, not by the Ref inside it: a resolver that is only
            // checking may return an empty Ref, and that is accepted.
            if (auto object = resolver.Object(path, error)) {
                return {*object};
            }
            throw JsonLoadError(pointer, error);
        }
        case FieldKind::ComponentRef: {
            if (value.is_null()) {
                return {Ref<Component>()};
            }
            // Stays empty when the value gives only a path; the resolver then goes by the field's
            // own type.
            std::string typeName;
            const std::string path = ReferencePath(value, pointer, &typeName);
            if (auto component = resolver.ComponentAt(path, typeName, type, error)) {
                return {*component};
            }
            // The resolver may find nothing and give no reason; the message then says which
            // component the field wants.
            throw JsonLoadError(
                pointer,
                error.empty() ? "a path to an object with " + ComponentTypeNameOf(type) : error);
        }
        case FieldKind::Texture: {
            if (value.is_null()) {
                return {TextureHandle()};
            }
            // An object asks for a new blank texture, a text names an existing one. Unknown keys
            // are refused before the absent ones are looked for, so {"widht": 8, "height": 8} is
            // reported at the misspelt key.
            if (value.is_object()) {
                for (const auto& [key, unused] : value.items()) {
                    if (key != "width" && key != "height") {
                        throw JsonLoadError(JsonPointerAppend(pointer, key),
                                            "only \"width\" and \"height\" of a blank texture");
                    }
                }
                if (!value.contains("width") || !value.contains("height")) {
                    throw JsonLoadError(pointer, "a blank texture {\"width\": w, \"height\": h}");
                }
                // Both sides must be in 1..4096: 0 and 4097 throw before the resolver is asked to
                // make anything.
                const int width = JsonToInt(value["width"], JsonPointerAppend(pointer, "width"), 1,
                                            kMaxBlankTextureSide);
                const int height = JsonToInt(value["height"], JsonPointerAppend(pointer, "height"),
                                             1, kMaxBlankTextureSide);
                return {Resolved(resolver.BlankTexture(width, height, error), error, pointer)};
            }
            const std::string name = JsonToText(value, pointer);
            return {Resolved(resolver.Texture(name, error), error, pointer)};
        }
        // There is no null form: a null reaches JsonToText and throws. The resolver answers with
        // an optional, so that is tested here instead of going through Resolved.
        case FieldKind::Sprite: {
            const std::string name = JsonToText(value, pointer);
            auto sprite = resolver.Sprite(name, error);
            if (!sprite) {
                throw JsonLoadError(pointer, error);
            }
            return {*sprite};
        }
        // This and the asset kinds below share one pattern: null gives an empty handle without
        // asking the resolver, and a name is looked up with its error checked by Resolved.
        case FieldKind::SoundClip:
            if (value.is_null()) {
                return {AudioClipHandle()};
            }
            return {Resolved(resolver.Clip(JsonToText(value, pointer), error), error, pointer)};
        case FieldKind::Font:
            if (value.is_null()) {
                return {FontHandle()};
            }
            return {Resolved(resolver.Font(JsonToText(value, pointer), error), error, pointer)};
        case FieldKind::AnimatorController:
            if (value.is_null()) {
                return {AnimatorControllerHandle()};
            }
            return {
                Resolved(resolver.Controller(JsonToText(value, pointer), error), error, pointer)};
        case FieldKind::Mesh:
            if (value.is_null()) {
                return {MeshHandle()};
            }
            return {Resolved(resolver.Mesh(JsonToText(value, pointer), error), error, pointer)};
        case FieldKind::Material:
            if (value.is_null()) {
                return {MaterialHandle()};
            }
            return {Resolved(resolver.Material(JsonToText(value, pointer), error), error, pointer)};
        case FieldKind::ClickBinding:
            return DecodeClickBinding(value, pointer, resolver);
    }
    // The switch has no default, so a kind without a case ends here with an exception instead of
    // running off the end of the function.
    throw JsonLoadError(pointer, "a value");
}

}  // namespace engine
