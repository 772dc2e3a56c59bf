#pragma once

#include "engine/core/component.hpp"

namespace engine {

class SceneObject;

// Controls a whole subtree of widgets at once: its opacity, whether its widgets catch pointer
// input at all (blocksRaycasts), and whether buttons inside react (interactable). Groups nest: the
// effective alpha is the product of every group from the widget up to the root (or up to a group
// that ignores its parents), and one group that does not block or is not interactable is enough.
// A disabled group has no effect.
class CanvasGroup : public Component {
  public:
    // The fields a scene file may set (src/engine/engine_fields.cpp).
    const FieldTable& Fields() const override;

    float alpha = 1.0f;
    bool interactable = true;
    bool blocksRaycasts = true;
    bool ignoreParentGroups = false;
};

// The combined effect of the canvas groups on `object` and above it.
struct GroupState {
    float alpha = 1.0f;
    bool interactable = true;
    bool blocksRaycasts = true;
};
GroupState GroupStateOf(const SceneObject& object);

}  // namespace engine
