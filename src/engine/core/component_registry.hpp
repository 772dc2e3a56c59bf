#pragma once

#include <functional>
#include <memory>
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
    };

    // Registers T under `name`; registering a name again replaces the entry.
    template <class T>
    void Register(std::string name) {
        static_assert(std::is_base_of_v<Component, T>);
        static_assert(std::is_default_constructible_v<T>, "scene files create components by type");
        // The tables are static per type; one throwaway instance reads them.
        const auto prototype = std::make_shared<T>();
        Entry entry{std::move(name), std::type_index(typeid(T)),
                    [](SceneObject& object) -> Component& { return object.AddComponent<T>(); },
                    &prototype->Fields(), &prototype->Operations()};
        for (auto& existing : entries_) {
            if (existing.name == entry.name) {
                existing = std::move(entry);
                return;
            }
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

  private:
    std::vector<Entry> entries_;
};

}  // namespace engine
