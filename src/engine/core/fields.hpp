#pragma once

#include <cstdint>
#include <functional>
#include <limits>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeindex>
#include <utility>
#include <variant>
#include <vector>

#include "engine/audio/audio_clip.hpp"
#include "engine/core/enum_names.hpp"
#include "engine/core/ref.hpp"
#include "engine/core/types.hpp"
#include "engine/graphics/font.hpp"
#include "engine/graphics/material.hpp"
#include "engine/graphics/mesh.hpp"
#include "engine/graphics/sprite.hpp"
#include "engine/graphics/texture.hpp"
#include "engine/physics/layer_mask.hpp"

namespace engine {

class Component;
class SceneObject;
struct AnimatorController;
struct ClickBinding;

// Animation state machines are asset files shared by every animator that plays them.
using AnimatorControllerHandle = std::shared_ptr<const AnimatorController>;

// The kinds of value a scene file can give a component field.
enum class FieldKind {
    Bool,
    Int,
    Float,
    Text,
    Rgba8,
    ColorF,
    Vec2,
    Vec3,
    Enum,          // an enumeration, written by the name of its enumerator
    Array,         // a list of values of one element type
    ObjectRef,     // a scene object, written as a path
    ComponentRef,  // a component of a given type on a scene object, written as a path
    Texture,       // assets by name
    Sprite,
    SoundClip,
    Font,
    AnimatorController,
    Mesh,          // a mesh the scene file declares, by name
    Material,      // a material the scene file declares, by name
    LayerMask,     // a bit mask of layers, or a list of layer numbers
    ClickBinding,  // {target path, component, operation, argument}
};

const char* FieldKindName(FieldKind kind);

template <>
const EnumNames& EnumNamesOf<FilterMode>();

// A decoded field value. An array holds its elements; a component reference holds the component
// that the path led to (the field checks its type).
struct FieldValue;
using FieldArray = std::vector<FieldValue>;
struct FieldValue {
    std::variant<bool, std::int32_t, float, std::string, Rgba8, ColorF, Vec2, Vec3,
                 Ref<SceneObject>, Ref<Component>, TextureHandle, Sprite, AudioClipHandle,
                 FieldArray, FontHandle, AnimatorControllerHandle, MeshHandle, MaterialHandle,
                 LayerMask, std::shared_ptr<const ClickBinding>>
        value;
};

// What a field holds: its kind and, for some kinds, more.
struct FieldType {
    FieldKind kind = FieldKind::Int;
    const EnumNames* enumNames = nullptr;          // Enum
    std::type_index componentType = typeid(void);  // ComponentRef: the component type
    std::string componentTypeName;                 // ComponentRef: for messages
    std::shared_ptr<const FieldType> element;      // Array: the element type
    // Int: the range of the member's type (a byte field takes 0..255).
    std::int64_t minimum = std::numeric_limits<std::int32_t>::min();
    std::int64_t maximum = std::numeric_limits<std::int32_t>::max();
    // ComponentRef: whether a component is of the referenced type (or derives from it).
    std::function<bool(const Component&)> accepts;
};

// One scene-settable field: its name, its type, and how a decoded value is written into a
// component. Set returns an empty text when the value was written, otherwise what was expected.
struct Field {
    std::string name;
    FieldType type;
    std::function<std::string(Component&, const FieldValue&)> set;
};

class FieldTable {
  public:
    FieldTable() = default;
    explicit FieldTable(const FieldTable* inherited) : inherited_(inherited) {}

    const Field* Find(std::string_view name) const {
        for (const auto& field : fields_) {
            if (field.name == name) {
                return &field;
            }
        }
        return inherited_ != nullptr ? inherited_->Find(name) : nullptr;
    }
    void Add(Field field) {
        for (auto& existing : fields_) {
            if (existing.name == field.name) {
                existing = std::move(field);
                return;
            }
        }
        fields_.push_back(std::move(field));
    }
    // This type's own fields in the order they were added (not the inherited ones).
    const std::vector<Field>& Own() const { return fields_; }
    const FieldTable* Inherited() const { return inherited_; }

  private:
    std::vector<Field> fields_;
    const FieldTable* inherited_ = nullptr;
};

namespace detail {

template <class T>
struct IsVector : std::false_type {};
template <class T, class A>
struct IsVector<std::vector<T, A>> : std::true_type {
    using Element = T;
};

template <class T>
struct IsRef : std::false_type {};
template <class T>
struct IsRef<Ref<T>> : std::true_type {
    using Target = T;
};
template <class T>
constexpr bool IsComponentRef() {
    if constexpr (IsRef<T>::value) {
        return !std::is_same_v<typename IsRef<T>::Target, SceneObject>;
    } else {
        return false;
    }
}

template <class M>
FieldType FieldTypeOf() {
    using P = std::remove_cvref_t<M>;
    FieldType type;
    if constexpr (std::is_same_v<P, bool>) {
        type.kind = FieldKind::Bool;
    } else if constexpr (std::is_enum_v<P>) {
        type.kind = FieldKind::Enum;
        type.enumNames = &EnumNamesOf<P>();
    } else if constexpr (std::is_integral_v<P>) {
        static_assert(sizeof(P) <= 4, "integer fields are 32 bits at most");
        type.kind = FieldKind::Int;
        type.minimum = std::numeric_limits<P>::min();
        type.maximum = std::numeric_limits<P>::max();
    } else if constexpr (std::is_same_v<P, float>) {
        type.kind = FieldKind::Float;
    } else if constexpr (std::is_same_v<P, std::string>) {
        type.kind = FieldKind::Text;
    } else if constexpr (std::is_same_v<P, Rgba8>) {
        type.kind = FieldKind::Rgba8;
    } else if constexpr (std::is_same_v<P, ColorF>) {
        type.kind = FieldKind::ColorF;
    } else if constexpr (std::is_same_v<P, Vec2>) {
        type.kind = FieldKind::Vec2;
    } else if constexpr (std::is_same_v<P, Vec3>) {
        type.kind = FieldKind::Vec3;
    } else if constexpr (std::is_same_v<P, TextureHandle>) {
        type.kind = FieldKind::Texture;
    } else if constexpr (std::is_same_v<P, Sprite>) {
        type.kind = FieldKind::Sprite;
    } else if constexpr (std::is_same_v<P, AudioClipHandle>) {
        type.kind = FieldKind::SoundClip;
    } else if constexpr (std::is_same_v<P, FontHandle>) {
        type.kind = FieldKind::Font;
    } else if constexpr (std::is_same_v<P, AnimatorControllerHandle>) {
        type.kind = FieldKind::AnimatorController;
    } else if constexpr (std::is_same_v<P, MeshHandle>) {
        type.kind = FieldKind::Mesh;
    } else if constexpr (std::is_same_v<P, MaterialHandle>) {
        type.kind = FieldKind::Material;
    } else if constexpr (std::is_same_v<P, LayerMask>) {
        type.kind = FieldKind::LayerMask;
    } else if constexpr (std::is_same_v<P, ClickBinding>) {
        type.kind = FieldKind::ClickBinding;
    } else if constexpr (IsVector<P>::value) {
        type.kind = FieldKind::Array;
        type.element =
            std::make_shared<const FieldType>(FieldTypeOf<typename IsVector<P>::Element>());
    } else if constexpr (IsRef<P>::value) {
        using Target = typename IsRef<P>::Target;
        if constexpr (std::is_same_v<Target, SceneObject>) {
            type.kind = FieldKind::ObjectRef;
        } else {
            static_assert(std::is_base_of_v<Component, Target>,
                          "a Ref field refers to a scene object or a component");
            type.kind = FieldKind::ComponentRef;
            type.componentType = std::type_index(typeid(Target));
            type.componentTypeName = typeid(Target).name();
            type.accepts = [](const Component& c) {
                if constexpr (std::is_same_v<Target, Component>) {
                    return true;
                } else {
                    return dynamic_cast<const Target*>(&c) != nullptr;
                }
            };
        }
    } else {
        static_assert(!sizeof(P*), "this member type cannot be set from a scene file");
    }
    return type;
}

// Writes a decoded value into a member of type M; the text says what was expected when it
// does not fit.
template <class M>
std::string Assign(M& member, const FieldValue& value) {
    using P = std::remove_cvref_t<M>;
    const auto& v = value.value;
    if constexpr (std::is_same_v<P, bool>) {
        if (const auto* b = std::get_if<bool>(&v)) {
            member = *b;
            return {};
        }
        return "a bool";
    } else if constexpr (std::is_enum_v<P>) {
        if (const auto* i = std::get_if<std::int32_t>(&v)) {
            member = static_cast<P>(*i);
            return {};
        }
        return "an enumerator name";
    } else if constexpr (std::is_integral_v<P>) {
        if (const auto* i = std::get_if<std::int32_t>(&v)) {
            if (std::in_range<P>(*i)) {
                member = static_cast<P>(*i);
                return {};
            }
        }
        if constexpr (sizeof(P) == sizeof(std::int32_t) && std::is_signed_v<P>) {
            return "an integer";
        } else {
            return "an integer in " + std::to_string(std::numeric_limits<P>::min()) + ".." +
                   std::to_string(std::numeric_limits<P>::max());
        }
    } else if constexpr (std::is_same_v<P, float>) {
        if (const auto* f = std::get_if<float>(&v)) {
            member = *f;
            return {};
        }
        if (const auto* i = std::get_if<std::int32_t>(&v)) {
            member = static_cast<float>(*i);
            return {};
        }
        return "a number";
    } else if constexpr (IsVector<P>::value) {
        const auto* items = std::get_if<FieldArray>(&v);
        if (items == nullptr) {
            return "an array";
        }
        P result;
        result.reserve(items->size());
        for (const FieldValue& item : *items) {
            typename IsVector<P>::Element element{};
            if (std::string error = Assign(element, item); !error.empty()) {
                return "an array of " + error;
            }
            result.push_back(std::move(element));
        }
        member = std::move(result);
        return {};
    } else if constexpr (std::is_same_v<P, ClickBinding>) {
        if (const auto* binding = std::get_if<std::shared_ptr<const ClickBinding>>(&v);
            binding != nullptr && *binding) {
            member = **binding;
            return {};
        }
        return "a click binding";
    } else if constexpr (IsComponentRef<P>()) {
        using Target = typename IsRef<P>::Target;
        if (const auto* ref = std::get_if<Ref<Component>>(&v)) {
            Component* component = ref->Get();
            if (component == nullptr) {
                member = P();
                return {};
            }
            if (auto* typed = dynamic_cast<Target*>(component)) {
                member = P(typed);
                return {};
            }
        }
        return std::string("a component of type ") + typeid(Target).name();
    } else {
        if (const auto* typed = std::get_if<P>(&v)) {
            member = *typed;
            return {};
        }
        return FieldKindName(FieldTypeOf<P>().kind);
    }
}

}  // namespace detail

// Builds the field table of component type T, beside its operation table:
//
//   const engine::FieldTable& Gameplay::Fields() const {
//       static const auto table = engine::Fields<Gameplay>()
//           .Add("mgPainting", &Gameplay::mgPainting)
//           .Add("ActiveColor", &Gameplay::ActiveColor)
//           .Build();
//       return table;
//   }
//
// Member types: bool, integers, float, std::string, Rgba8, ColorF, Vec2, Vec3, enums (with
// EnumNamesOf), TextureHandle, Sprite, AudioClipHandle, Ref<SceneObject>, Ref<AnyComponent>, and
// std::vector of any of these.
template <class T>
class Fields {
  public:
    explicit Fields(const FieldTable* inherited = nullptr) : table_(inherited) {}

    template <class M>
    Fields& Add(std::string name, M T::*member) {
        table_.Add(Field{std::move(name), detail::FieldTypeOf<M>(),
                         [member](Component& c, const FieldValue& value) {
                             return detail::Assign(static_cast<T&>(c).*member, value);
                         }});
        return *this;
    }

    // A field written through a setter, for members that keep an invariant:
    //   .AddSetter("volume", &SoundSource::SetVolume)
    template <class V>
    Fields& AddSetter(std::string name, void (T::*setter)(V)) {
        using P = std::remove_cvref_t<V>;
        table_.Add(Field{std::move(name), detail::FieldTypeOf<P>(),
                         [setter](Component& c, const FieldValue& value) {
                             P decoded{};
                             std::string error = detail::Assign(decoded, value);
                             if (error.empty()) {
                                 (static_cast<T&>(c).*setter)(std::move(decoded));
                             }
                             return error;
                         }});
        return *this;
    }

    // A field inside a member struct, by an accessor that returns the place to write:
    //   .AddNested<int>("burstCount", [](ParticleEmitter& e) -> int& { return
    //   e.settings.burstCount; })
    template <class M, class Access>
    Fields& AddNested(std::string name, Access access) {
        table_.Add(Field{std::move(name), detail::FieldTypeOf<M>(),
                         [access](Component& c, const FieldValue& value) {
                             return detail::Assign<M>(access(static_cast<T&>(c)), value);
                         }});
        return *this;
    }

    // An integer field inside a member struct that takes only `minimum`..`maximum`; a scene file
    // with a value outside is an error that names the range.
    template <class Access>
    Fields& AddNestedInRange(std::string name, int minimum, int maximum, Access access) {
        FieldType type = detail::FieldTypeOf<int>();
        type.minimum = minimum;
        type.maximum = maximum;
        table_.Add(Field{std::move(name), std::move(type),
                         [access, minimum, maximum](Component& c, const FieldValue& value) {
                             int decoded = 0;
                             std::string error = detail::Assign<int>(decoded, value);
                             if (error.empty() && (decoded < minimum || decoded > maximum)) {
                                 error = "an integer in " + std::to_string(minimum) + ".." +
                                         std::to_string(maximum);
                             }
                             if (error.empty()) {
                                 access(static_cast<T&>(c)) = decoded;
                             }
                             return error;
                         }});
        return *this;
    }

    FieldTable Build() { return std::move(table_); }

  private:
    FieldTable table_;
};

}  // namespace engine
