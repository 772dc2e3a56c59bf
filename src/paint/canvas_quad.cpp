#include "paint/canvas_quad.hpp"

namespace paint {

void SetCanvasQuad(engine::Mesh& mesh, const std::array<engine::Vec3, 4>& corners) {
    mesh.Clear();
    mesh.vertices.assign(corners.begin(), corners.end());
    mesh.uv = {{0.0f, 0.0f}, {0.0f, 1.0f}, {1.0f, 1.0f}, {1.0f, 0.0f}};
    mesh.triangles = {0, 1, 2, 0, 2, 3};
    mesh.RecalculateNormals();
    mesh.tangents.assign(4, engine::Vec4{1.0f, 0.0f, 0.0f, -1.0f});
}

engine::MeshHandle MakeCanvasQuad(float width, float height) {
    auto mesh = engine::MakeMesh();
    SetCanvasQuad(*mesh, {engine::Vec3{0.0f, 0.0f, 0.0f}, engine::Vec3{0.0f, height, 0.0f},
                          engine::Vec3{width, height, 0.0f}, engine::Vec3{width, 0.0f, 0.0f}});
    return mesh;
}

}  // namespace paint
