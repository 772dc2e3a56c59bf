#pragma once

#include "engine/core/component.hpp"
#include "engine/graphics/mesh.hpp"

namespace engine {

// Holds the mesh of its scene object, for the renderer and for colliders built from it.
class MeshFilter : public Component {
  public:
    // The fields a scene file may set (src/engine/engine_fields.cpp).
    const FieldTable& Fields() const override;

    MeshFilter() = default;
    explicit MeshFilter(MeshHandle mesh) : mesh(std::move(mesh)) {}

    MeshHandle mesh;
};

}  // namespace engine
