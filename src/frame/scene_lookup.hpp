#pragma once

#include <string_view>

namespace engine {
class CanvasGroup;
class SceneObject;
class World;
}  // namespace engine

namespace frame {

// Lookups of the frame's scene contract. Paths name an object and the children below it
// ("PopUpRate/AnimationHolder/Body"); the first object may sit anywhere in the hierarchy, not only
// at a root. Active objects win over inactive ones of the same name or path.
engine::SceneObject* FindNamed(const engine::World& world, std::string_view name);
engine::SceneObject* FindByPath(const engine::World& world, std::string_view path);

// The canvas group of the object of that name (active first), or null.
engine::CanvasGroup* CanvasGroupNamed(const engine::World& world, std::string_view name);
// The input blocker "BlockAll" below `canvas` (a root canvas), else the first of that name.
engine::CanvasGroup* BlockerOf(const engine::World& world, const engine::SceneObject& canvas);

// The scene object of the main camera (tagged "MainCamera"), where a screen's controller sits.
engine::SceneObject* MainCameraObject(const engine::World& world);

}  // namespace frame
