#pragma once

#include "engine/core/component.hpp"
#include "engine/graphics/mesh.hpp"

namespace engine {

// A collider with the shape of a mesh, in its object's space (world = position + lossy scale ×
// local). Ray casts see it while it is enabled and its object is active, on its object's layer.
// The mesh is shared: changes to it are seen by the next ray cast.
class MeshCollider : public Component {
  public:
    // The fields a scene file may set (src/engine/engine_fields.cpp).
    const FieldTable& Fields() const override;

    MeshCollider() = default;
    explicit MeshCollider(MeshHandle mesh) : sharedMesh(std::move(mesh)) {}

    MeshHandle sharedMesh;
};

}  // namespace engine
