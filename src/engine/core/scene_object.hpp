#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include "engine/core/argument.hpp"
#include "engine/core/component.hpp"
#include "engine/core/types.hpp"

namespace engine {

class World;

// A node of the scene graph: a name, an active flag, a tag and a layer, a transform without
// rotation (local position and scale under a parent) and the attached components. Created and
// destroyed through the World, which owns it.
class SceneObject : public std::enable_shared_from_this<SceneObject> {
  public:
    SceneObject(World& world, std::string name);
    ~SceneObject();
    SceneObject(const SceneObject&) = delete;
    SceneObject& operator=(const SceneObject&) = delete;

    World& GetWorld() const { return world_; }
    const std::string& Name() const { return name_; }
    void SetName(std::string name) { name_ = std::move(name); }
    bool IsDestroyed() const { return destroyed_; }

    std::string tag = "Untagged";
    int layer = 0;

    // Active flags: its own, and in the hierarchy (its own and every ancestor's).
    bool ActiveSelf() const { return activeSelf_; }
    bool ActiveInHierarchy() const;
    void SetActive(bool active);

    // Transform. World position = parent's world position + parent's world scale × local.
    Vec3 localPosition{};
    Vec3 localScale{1.0f, 1.0f, 1.0f};
    Vec3 Position() const;
    void SetPosition(Vec3 world);
    Vec3 LossyScale() const;

    SceneObject* Parent() const { return parent_; }
    // Keeps the local transform unless keepWorldPosition, which keeps the world position.
    void SetParent(SceneObject* parent, bool keepWorldPosition = false);
    const std::vector<SceneObject*>& Children() const { return children_; }
    SceneObject* Root();
    // "Canvas/Buttons/Undo": the names from the root down to this object.
    std::string Path() const;
    // The descendant at a path of child names below this object: "PopUps/PopUpRate".
    SceneObject* FindChild(std::string_view path) const;

    // Components.
    template <class T, class... Args>
    T& AddComponent(Args&&... args) {
        static_assert(std::is_base_of_v<Component, T>);
        auto component = std::make_shared<T>(std::forward<Args>(args)...);
        T& ref = *component;
        Attach(std::move(component));
        return ref;
    }
    template <class T>
    T* GetComponent() const {
        for (const auto& c : components_) {
            if (!c->IsDestroyed()) {
                if (auto* typed = dynamic_cast<T*>(c.get())) {
                    return typed;
                }
            }
        }
        return nullptr;
    }
    template <class T>
    std::vector<T*> GetComponents() const {
        std::vector<T*> out;
        for (const auto& c : components_) {
            if (!c->IsDestroyed()) {
                if (auto* typed = dynamic_cast<T*>(c.get())) {
                    out.push_back(typed);
                }
            }
        }
        return out;
    }
    // This object first, then its descendants depth first.
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const {
        if (!includeInactive && !ActiveInHierarchy()) {
            return nullptr;
        }
        if (T* own = GetComponent<T>()) {
            return own;
        }
        for (SceneObject* child : children_) {
            if (T* found = child->GetComponentInChildren<T>(includeInactive)) {
                return found;
            }
        }
        return nullptr;
    }
    const std::vector<std::shared_ptr<Component>>& Components() const { return components_; }

    // A named message: every component of this object that has the operation runs it; nothing
    // happens when none has. Returns how many ran it.
    int SendMessage(std::string_view name, const Argument& argument = {});

  private:
    friend class World;
    void Attach(std::shared_ptr<Component> component);
    void DetachChild(SceneObject* child);

    World& world_;
    std::string name_;
    bool activeSelf_ = true;
    bool destroyed_ = false;
    bool survivesSceneChange_ = false;
    SceneObject* parent_ = nullptr;
    std::vector<SceneObject*> children_;
    std::vector<std::shared_ptr<Component>> components_;
};

template <class T>
T* Component::GetComponent() const {
    return object_->GetComponent<T>();
}

}  // namespace engine
