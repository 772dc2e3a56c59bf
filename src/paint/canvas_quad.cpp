/*
 * Canvas quads made with the engine's quad builder: one function rewrites a mesh in place, the
 * other fills a new one.
 */
#include "paint/canvas_quad.hpp"

#include "engine/graphics/quad_mesh.hpp"

namespace paint {

void SetCanvasQuad(engine::Mesh& mesh, const std::array<engine::Vec3, 4>& corners) {
    engine::SetQuadMesh(mesh, corners);
}

engine::MeshHandle MakeCanvasQuad(float width, float height) {
    auto mesh = engine::MakeMesh();
    engine::SetQuadMesh(*mesh, width, height);
    return mesh;
}

}  // namespace paint
