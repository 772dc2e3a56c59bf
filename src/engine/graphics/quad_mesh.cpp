/*
 * Fills a mesh with four corners and two triangles that share the diagonal from corner 0 to corner
 * 2; the sized form only works out the corners and delegates.
 */
#include "engine/graphics/quad_mesh.hpp"

namespace engine {

void SetQuadMesh(Mesh& mesh, const std::array<Vec3, 4>& corners) {
    mesh.Clear();
    mesh.vertices.assign(corners.begin(), corners.end());
    mesh.uv = {{0.0f, 0.0f}, {0.0f, 1.0f}, {1.0f, 1.0f}, {1.0f, 0.0f}};
    mesh.triangles = {0, 1, 2, 0, 2, 3};
    mesh.RecalculateNormals();
    mesh.tangents.assign(4, Vec4{1.0f, 0.0f, 0.0f, -1.0f});
}

void SetQuadMesh(Mesh& mesh, float width, float height) {
    SetQuadMesh(mesh, {Vec3{0.0f, 0.0f, 0.0f}, Vec3{0.0f, height, 0.0f}, Vec3{width, height, 0.0f},
                       Vec3{width, 0.0f, 0.0f}});
}

}  // namespace engine
