/*
 * Supplies the wording for what a field of each kind accepts. detail::Assign returns it as its
 * error text when a value does not fit and the member type has no branch of its own, as with
 * Rgba8, Vec2 or the asset handles.
 */
#include "engine/core/fields.hpp"

namespace engine {

// Each phrase carries its own article because Assign may put "an array of " in front of it. The
// result is a string literal, so it is never null and needs no freeing.
const char* FieldKindName(FieldKind kind) {
    switch (kind) {
        case FieldKind::Bool:
            return "a bool";
        case FieldKind::Int:
            return "an integer";
        case FieldKind::Float:
            return "a number";
        case FieldKind::Text:
            return "a text";
        case FieldKind::Rgba8:
            return "a colour of four bytes [r, g, b, a]";
        case FieldKind::ColorF:
            return "a colour of four numbers [r, g, b, a]";
        case FieldKind::Vec2:
            return "a vector [x, y]";
        case FieldKind::Vec3:
            return "a vector [x, y, z]";
        case FieldKind::Enum:
            return "an enumerator name";
        case FieldKind::Array:
            return "an array";
        case FieldKind::ObjectRef:
            return "the path of a scene object";
        case FieldKind::ComponentRef:
            return "the path of a scene object with the component";
        case FieldKind::Texture:
            return "the name of a texture";
        case FieldKind::Sprite:
            return "the name of a sprite";
        case FieldKind::SoundClip:
            return "the name of a sound clip";
        case FieldKind::Font:
            return "the name of a font";
        case FieldKind::AnimatorController:
            return "the name of an animator controller";
        case FieldKind::Mesh:
            return "the name of a mesh of the scene file";
        case FieldKind::Material:
            return "the name of a material of the scene file";
        case FieldKind::LayerMask:
            return "a layer mask (a number, or a list of layer numbers 0..31)";
        case FieldKind::ClickBinding:
            return "a click binding {\"target\", \"component\", \"operation\", \"argument\"}";
    }
    // Reached only by a value outside the enumerators, since each one returns above. Without a
    // default label, compilers can warn when a new kind lacks a case.
    return "a value";
}

}  // namespace engine
