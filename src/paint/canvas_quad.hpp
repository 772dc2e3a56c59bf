#pragma once

#include <array>

#include "engine/core/types.hpp"
#include "engine/graphics/mesh.hpp"

namespace paint {

// The canvas geometry: a flat quad whose corners are given bottom-left, top-left, top-right,
// bottom-right, with texture coordinates (0, 0), (0, 1), (1, 1), (1, 0), so that buffer row 0 is
// the bottom row on screen; triangles (0, 1, 2) and (0, 2, 3), normals, tangent (1, 0, 0, -1).
void SetCanvasQuad(engine::Mesh& mesh, const std::array<engine::Vec3, 4>& corners);

// A canvas quad covering (0, 0) to (width, height) in its object's space.
engine::MeshHandle MakeCanvasQuad(float width, float height);

}  // namespace paint
