/*
 * Finds scene objects by name or path through one shared scan, FindFirst, which prefers active
 * objects and falls back to the first inactive one. The blocker and canvas group lookups build on
 * it and return null when nothing fits.
 */
#include "frame/scene_lookup.hpp"

#include "engine/core/scene_object.hpp"
#include "engine/core/world.hpp"
#include "engine/graphics/camera.hpp"
#include "engine/ui/canvas_group.hpp"

namespace frame {

namespace {

// `match` returns the object wanted, which may be a child of the one it was given, or null to go
// on. Activity is judged on that result.
template <class Match>
engine::SceneObject* FindFirst(const engine::World& world, Match match) {
    engine::SceneObject* inactive = nullptr;
    for (engine::SceneObject* object : world.Objects()) {
        if (object->IsDestroyed()) {
            continue;
        }
        if (engine::SceneObject* found = match(*object)) {
            if (found->ActiveInHierarchy()) {
                return found;
            }
            if (inactive == nullptr) {
                inactive = found;
            }
        }
    }
    return inactive;
}

}  // namespace

engine::SceneObject* FindNamed(const engine::World& world, std::string_view name) {
    return FindFirst(world, [name](engine::SceneObject& object) {
        return object.Name() == name ? &object : nullptr;
    });
}

engine::SceneObject* FindByPath(const engine::World& world, std::string_view path) {
    const std::size_t slash = path.find('/');
    if (slash == std::string_view::npos) {
        return FindNamed(world, path);
    }
    const std::string_view first = path.substr(0, slash);
    const std::string_view rest = path.substr(slash + 1);
    // "PopUpRate/AnimationHolder" is split into "PopUpRate" and "AnimationHolder". An object with
    // the right first name but no such child is passed over, so a later namesake can still match.
    return FindFirst(world, [first, rest](engine::SceneObject& object) {
        return object.Name() == first ? object.FindChild(rest) : nullptr;
    });
}

engine::CanvasGroup* CanvasGroupNamed(const engine::World& world, std::string_view name) {
    engine::SceneObject* object = FindNamed(world, name);
    return object != nullptr ? object->GetComponent<engine::CanvasGroup>() : nullptr;
}

engine::CanvasGroup* BlockerOf(const engine::World& world, const engine::SceneObject& canvas) {
    // Once the canvas has its own "BlockAll" the search ends there, even if that object has no
    // canvas group and the result is null.
    if (const engine::SceneObject* own = canvas.FindChild("BlockAll")) {
        return own->GetComponent<engine::CanvasGroup>();
    }
    return CanvasGroupNamed(world, "BlockAll");
}

engine::SceneObject* MainCameraObject(const engine::World& world) {
    engine::Camera* camera = engine::Camera::Main(world);
    return camera != nullptr ? &camera->Object() : nullptr;
}

}  // namespace frame
