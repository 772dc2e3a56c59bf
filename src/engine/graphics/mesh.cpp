/*
 * Empties a mesh and computes smooth vertex normals from its triangles. Face normals are first
 * summed per vertex, then each sum is scaled to length 1.
 */
#include "engine/graphics/mesh.hpp"

#include <cmath>
#include <cstddef>

namespace engine {

namespace {

Vec3 Cross(Vec3 a, Vec3 b) {
    return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}

}  // namespace

void Mesh::Clear() {
    vertices.clear();
    uv.clear();
    triangles.clear();
    normals.clear();
    tangents.clear();
}

void Mesh::RecalculateNormals() {
    std::vector<Vec3> sums(vertices.size());
    const std::size_t count = vertices.size();
    // Stops before an incomplete triple at the end of the list.
    for (std::size_t t = 0; t + 2 < triangles.size(); t += 3) {
        const std::int32_t i0 = triangles[t];
        const std::int32_t i1 = triangles[t + 1];
        const std::int32_t i2 = triangles[t + 2];
        if (i0 < 0 || i1 < 0 || i2 < 0 || static_cast<std::size_t>(i0) >= count ||
            static_cast<std::size_t>(i1) >= count || static_cast<std::size_t>(i2) >= count) {
            continue;
        }
        // The cross product is left unnormalised: its length is twice the triangle's area, so
        // larger triangles weigh more. Edges (1, 0, 0) and (0, 1, 0) give (0, 0, 1); swapping two
        // indexes flips the sign.
        const Vec3 face =
            Cross(vertices[static_cast<std::size_t>(i1)] - vertices[static_cast<std::size_t>(i0)],
                  vertices[static_cast<std::size_t>(i2)] - vertices[static_cast<std::size_t>(i0)]);
        for (std::int32_t index : {i0, i1, i2}) {
            sums[static_cast<std::size_t>(index)] = sums[static_cast<std::size_t>(index)] + face;
        }
    }
    normals.resize(count);
    for (std::size_t i = 0; i < count; ++i) {
        const Vec3 s = sums[i];
        const float length = std::sqrt(s.x * s.x + s.y * s.y + s.z * s.z);
        // Opposite faces can cancel to length 0, which must not be divided by.
        normals[i] = length > 0.0f ? s * (1.0f / length) : Vec3{};
    }
}

}  // namespace engine
