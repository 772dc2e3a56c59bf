#pragma once

#include "engine/core/component.hpp"
#include "engine/graphics/material.hpp"

namespace engine {

// Draws the object's mesh (MeshFilter) with a material while the component is enabled
// (Component::SetEnabled) and its object active.
class MeshRenderer : public Component {
  public:
    // The fields a scene file may set (src/engine/engine_fields.cpp).
    const FieldTable& Fields() const override;

    MeshRenderer() = default;
    explicit MeshRenderer(MaterialHandle material) : material(std::move(material)) {}

    MaterialHandle material;
};

}  // namespace engine
