#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/types.hpp"

namespace engine {

// Triangle geometry in an object's local space: per-vertex positions, texture coordinates,
// normals and tangents, and triangles as triples of vertex indexes.
class Mesh {
  public:
    std::vector<Vec3> vertices;
    std::vector<Vec2> uv;
    std::vector<std::int32_t> triangles;
    std::vector<Vec3> normals;
    std::vector<Vec4> tangents;

    // Empties every list.
    void Clear();

    // One normal per vertex: the normalised sum of the face normals of the triangles using it
    // (0 for a vertex no proper triangle uses). Triangles with an index outside the vertices
    // are skipped.
    void RecalculateNormals();

    int TriangleCount() const { return static_cast<int>(triangles.size() / 3); }
};

using MeshHandle = std::shared_ptr<Mesh>;

inline MeshHandle MakeMesh() {
    return std::make_shared<Mesh>();
}

}  // namespace engine
