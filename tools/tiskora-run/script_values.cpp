/*
 * Converts the JSON values of a script into engine values and stores them in component fields. The
 * To... functions each serve one type and mostly wrap an engine converter in Converted, which
 * rewrites the engine's load error as a ScriptError. SetField instead lets the field's own type
 * drive the decoding and passes a ScriptResolver, which answers the lookups a bare JSON value
 * cannot settle, such as a PNG path or an object name. Nothing is kept between calls; the world is
 * passed in each time an object has to be found.
 */
#include "script_values.hpp"

#include "engine/assets/json_load_error.hpp"
#include "engine/core/world.hpp"
#include "engine/graphics/image_file.hpp"
#include "engine/scene/field_json.hpp"
#include "script_error.hpp"

namespace tiskora_run {

namespace {

// The engine's conversion, its error told as the script's: "what: expected ..., got ...".
template <class Convert>
auto Converted(const Json& value, const std::string& what, Convert convert) {
    // The conversion comes in as a callable so that it runs inside this try; a value converted by
    // the caller would have thrown before getting here. Other exception types pass through
    // unchanged.
    try {
        return convert();
    } catch (const engine::JsonLoadError& e) {
        // The pointer is appended to the name to show where in the value the error lies: "Tint"
        // with pointer "/2" starts the message "Tint/2: expected". The value printed at the end is
        // the whole one, not just that part.
        throw ScriptError(what + e.Pointer() + ": expected " + e.what() + ", got " + value.dump());
    }
}

// Textures are PNG paths and objects scene object names in a script.
class ScriptResolver final : public engine::FieldResolver {
  public:
    explicit ScriptResolver(engine::World& world) : world_(world) {}

    // Failure is told by an empty handle together with the error text. The text is a noun phrase
    // because it has to read on after "expected", as do the other errors of this class.
    engine::TextureHandle Texture(std::string_view name, std::string& error) override {
        engine::ImageLoadResult loaded = engine::LoadPng(std::string(name));
        if (!loaded.texture) {
            error = "a PNG file (cannot load " + std::string(name) + ": " + loaded.error + ")";
        }
        return loaded.texture;
    }
    std::optional<engine::Sprite> Sprite(std::string_view, std::string& error) override {
        error = "no sprite (scripts have no sprites)";
        return std::nullopt;
    }
    engine::AudioClipHandle Clip(std::string_view, std::string& error) override {
        error = "no sound (scripts have no sounds)";
        return nullptr;
    }
    engine::FontHandle Font(std::string_view, std::string& error) override {
        error = "no font (scripts have no fonts)";
        return nullptr;
    }
    engine::AnimatorControllerHandle Controller(std::string_view, std::string& error) override {
        error = "no animator controller (scripts have none)";
        return nullptr;
    }
    engine::MeshHandle Mesh(std::string_view, std::string& error) override {
        error = "no mesh (scripts have none)";
        return nullptr;
    }
    engine::MaterialHandle Material(std::string_view, std::string& error) override {
        error = "no material (scripts have none)";
        return nullptr;
    }
    // nullopt means that no object has the name, which keeps a failed lookup distinct from a Ref.
    std::optional<engine::Ref<engine::SceneObject>> Object(std::string_view path,
                                                           std::string& error) override {
        engine::SceneObject* object = world_.FindObject(path);
        if (object == nullptr) {
            error = "the name of a scene object (there is no \"" + std::string(path) + "\")";
            return std::nullopt;
        }
        return engine::Ref<engine::SceneObject>(object);
    }
    // The second name is ignored and the field's type alone decides: the first component that
    // type.accepts approves is taken, so of two that fit, the earlier in Components() wins. A type
    // without an accepts test takes the object's first component.
    std::optional<engine::Ref<engine::Component>> ComponentAt(std::string_view path,
                                                              std::string_view,
                                                              const engine::FieldType& type,
                                                              std::string& error) override {
        engine::SceneObject* object = world_.FindObject(path);
        if (object != nullptr) {
            for (const auto& component : object->Components()) {
                if (!type.accepts || type.accepts(*component)) {
                    return engine::Ref<engine::Component>(component.get());
                }
            }
        }
        // Shared by both failures: no object at the path, and an object on which nothing fits.
        error = "the name of a scene object with the component";
        return std::nullopt;
    }
    bool CanRun(std::string_view, std::string_view, std::string_view, engine::ArgumentKind,
                std::string& error) override {
        error = "no click bindings in scripts";
        return false;
    }
    // Scripts give enumerations by name or number, and layer masks signed or not.
    engine::ValueForms Forms() const override { return engine::ValueForms::Program; }

  private:
    engine::World& world_;
};

}  // namespace

// Here and in the conversions below, the lambda may capture by reference because Converted calls
// it before returning and does not keep it.
bool ToBool(const Json& value, const std::string& what) {
    return Converted(value, what, [&] { return engine::JsonToBool(value, ""); });
}

std::int32_t ToInt(const Json& value, const std::string& what) {
    return Converted(value, what, [&] { return engine::JsonToInt(value, ""); });
}

float ToFloat(const Json& value, const std::string& what) {
    return Converted(value, what, [&] { return engine::JsonToFloat(value, ""); });
}

std::string ToText(const Json& value, const std::string& what) {
    return Converted(value, what, [&] { return engine::JsonToText(value, ""); });
}

engine::Vec2 ToVec2(const Json& value, const std::string& what) {
    return Converted(value, what, [&] { return engine::JsonToVec2(value, ""); });
}

engine::Vec3 ToVec3(const Json& value, const std::string& what) {
    return Converted(value, what, [&] { return engine::JsonToVec3(value, ""); });
}

engine::ColorF ToColorF(const Json& value, const std::string& what) {
    return Converted(value, what, [&] { return engine::JsonToColorF(value, ""); });
}

// Uses the same ValueForms that ScriptResolver::Forms returns. Keep the two alike, so that an
// enumeration is written the same way as an argument and as a field.
std::int32_t ToEnumValue(const Json& value, const engine::EnumNames& names,
                         const std::string& what) {
    return Converted(value, what, [&] {
        return engine::JsonToEnum(value, names, "", engine::ValueForms::Program);
    });
}

// Serves operation arguments, while texture fields go through ScriptResolver::Texture; a change to
// how scripts name textures has to be made in both.
engine::TextureHandle ToTexture(const Json& value, const std::string& what) {
    if (value.is_null()) {
        return nullptr;
    }
    // A value that is not text throws here, before a file is opened.
    const std::string path = ToText(value, what);
    engine::ImageLoadResult loaded = engine::LoadPng(path);
    if (!loaded.texture) {
        throw ScriptError(what + ": cannot load " + path + ": " + loaded.error);
    }
    return loaded.texture;
}

// A null result means that the script asked for no object. A name that is not found throws
// instead, so a typing error cannot pass for null.
engine::SceneObject* ToSceneObject(const Json& value, const std::string& what,
                                   engine::World& world) {
    if (value.is_null()) {
        return nullptr;
    }
    engine::SceneObject* object = world.FindObject(ToText(value, what));
    if (object == nullptr) {
        // dump() keeps the JSON quotes, so the message ends like: no scene object named "Brush".
        throw ScriptError(what + ": no scene object named " + value.dump());
    }
    return object;
}

// Works in two stages that can each refuse the value: decoding by the field's type, then the
// field's own setter. A value that fails to decode never reaches the setter, so the component is
// left as it was.
void SetField(engine::Component& component, const std::string& typeName, const std::string& name,
              const Json& value, engine::World& world) {
    const engine::Field* field = component.Fields().Find(name);
    if (field == nullptr) {
        throw ScriptError("unknown " + typeName + " field \"" + name + "\"");
    }
    // Holds only a reference to the world and lives for this one call.
    ScriptResolver resolver(world);
    const engine::FieldValue decoded = Converted(
        value, name, [&] { return engine::DecodeFieldValue(value, field->type, "", resolver); });
    // The setter runs in the condition's initializer and returns what it expected instead, or an
    // empty string once it has accepted the value.
    if (const std::string expected = field->set(component, decoded); !expected.empty()) {
        throw ScriptError(name + ": expected " + expected + ", got " + value.dump());
    }
}

}  // namespace tiskora_run
