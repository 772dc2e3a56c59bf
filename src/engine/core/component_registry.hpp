#pragma once

#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <typeindex>
#include <vector>

#include "engine/core/component.hpp"
#include "engine/core/scene_object.hpp"

namespace engine {

// The component types that scene files may name: type name -> factory, fields, operations.
// A game module registers its types in one place:
//
//   void RegisterSoundComponents(engine::ComponentRegistry& registry) {
//       registry.Register<SoundManager>("SoundManager");
//       registry.Register<SoundSettings>("SoundSettings");
//   }
class ComponentRegistry {
  public:
    struct Entry {
        std::string name;
        std::type_index type = typeid(void);
        std::function<Component&(SceneObject&)> add;
        const FieldTable* fields = nullptr;
        const OperationTable* operations = nullptr;
        // An instance never added to a scene: answers what the type is (a reference to a base
        // type accepts it) before any object exists.
        std::shared_ptr<const Component> prototype;
    };

    // Registers T under `name`. A name registered twice is an error (std::logic_error): two
    // modules claiming one scene name would otherwise leave the last one silently in charge.
    template <class T>
    void Register(std::string name) {
        static_assert(std::is_default_constructible_v<T>, "scene files create components by type");
        Register<T, T>(std::move(name),
                       [](SceneObject& object) -> Component& { return object.AddComponent<T>(); });
    }

    // Registers T, made by `add` (a backend's own subclass, say); a Prototype instance (T or a
    // subclass that can be made alone) answers for the type's tables.
    template <class T, class Prototype>
    void Register(std::string name, std::function<Component&(SceneObject&)> add) {
        static_assert(std::is_base_of_v<Component, T> && std::is_base_of_v<T, Prototype>);
        // The tables are static per type; one instance that never joins a scene reads them.
        const auto prototype = std::make_shared<Prototype>();
        Entry entry{std::move(name),      std::type_index(typeid(T)), std::move(add),
                    &prototype->Fields(), &prototype->Operations(),   prototype};
        if (Find(entry.name) != nullptr) {
            throw std::logic_error("the component type \"" + entry.name + "\" is registered twice");
        }
        entries_.push_back(std::move(entry));
    }

    const Entry* Find(std::string_view name) const {
        for (const auto& entry : entries_) {
            if (entry.name == name) {
                return &entry;
            }
        }
        return nullptr;
    }
    const Entry* Find(std::type_index type) const {
        for (const auto& entry : entries_) {
            if (entry.type == type) {
                return &entry;
            }
        }
        return nullptr;
    }
    const std::vector<Entry>& Entries() const { return entries_; }
    // The registered names, for messages that list them.
    std::string Names() const {
        std::string names;
        for (const auto& entry : entries_) {
            names += (names.empty() ? "" : ", ") + entry.name;
        }
        return names;
    }

  private:
    std::vector<Entry> entries_;
};

}  // namespace engine
