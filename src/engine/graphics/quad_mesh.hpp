#pragma once

#include <array>

#include "engine/graphics/mesh.hpp"

namespace engine {

// A flat quad whose corners are given bottom-left, top-left, top-right, bottom-right, with
// texture coordinates (0, 0), (0, 1), (1, 1), (1, 0), so that texture row 0 is the bottom row on
// screen; triangles (0, 1, 2) and (0, 2, 3), normals, tangent (1, 0, 0, -1).
void SetQuadMesh(Mesh& mesh, const std::array<Vec3, 4>& corners);
// The quad covering (0, 0) to (width, height) in its object's space.
void SetQuadMesh(Mesh& mesh, float width, float height);

}  // namespace engine
