/*
 * Finds the nearest triangle on a ray by testing the triangles of eligible colliders one after
 * another, with no spatial index. Raycast moves the vertices into world space, IntersectTriangle
 * gives a distance and two barycentric weights, and the weights then blend the texture
 * coordinates. The nearest distance starts at maxDistance and shrinks as closer hits are accepted.
 * Nothing is kept between casts, so each one sees the current meshes and positions.
 */
#include "engine/physics/raycast.hpp"

#include <cmath>
#include <cstddef>

#include "engine/core/scene_object.hpp"
#include "engine/core/world.hpp"

namespace engine {

namespace {

// Double precision keeps the interpolated texture coordinate as close to exact as a float can
// hold, so that a ray through a pixel's centre lands in that pixel.
struct D3 {
    double x = 0.0;
    double y = 0.0;
    double z = 0.0;
};

D3 ToD3(Vec3 v) {
    return {v.x, v.y, v.z};
}
D3 Sub(D3 a, D3 b) {
    return {a.x - b.x, a.y - b.y, a.z - b.z};
}
D3 Cross(D3 a, D3 b) {
    return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}
double Dot(D3 a, D3 b) {
    return a.x * b.x + a.y * b.y + a.z * b.z;
}

struct TriangleHit {
    double distance = 0.0;
    double w1 = 0.0;  // barycentric weight of the second vertex
    double w2 = 0.0;  // of the third
};

// Möller–Trumbore, both faces; edges count as inside.
bool IntersectTriangle(D3 origin, D3 direction, D3 a, D3 b, D3 c, TriangleHit& out) {
    const D3 edge1 = Sub(b, a);
    const D3 edge2 = Sub(c, a);
    const D3 p = Cross(direction, edge2);
    const double determinant = Dot(edge1, p);
    // The determinant is zero when the ray runs parallel to the triangle's plane, the triangle has
    // no area or the direction is zero. Its sign depends on the face that is seen; accepting both
    // signs makes both faces count.
    if (determinant == 0.0 || !std::isfinite(determinant)) {
        return false;
    }
    const double inverse = 1.0 / determinant;
    const D3 s = Sub(origin, a);
    const double w1 = Dot(s, p) * inverse;
    if (w1 < 0.0 || w1 > 1.0) {
        return false;
    }
    const D3 q = Cross(s, edge1);
    const double w2 = Dot(direction, q) * inverse;
    if (w2 < 0.0 || w1 + w2 > 1.0) {
        return false;
    }
    const double distance = Dot(edge2, q) * inverse;
    // The negated comparison also refuses a NaN distance, which a plain test for less than zero
    // would let through.
    if (!(distance >= 0.0)) {
        return false;
    }
    out = {distance, w1, w2};
    return true;
}

}  // namespace

bool Raycast(const World& world, const Ray& ray, RaycastHit& hit, float maxDistance,
             LayerMask layers) {
    hit = RaycastHit{};
    bool found = false;
    double nearest = static_cast<double>(maxDistance);
    const D3 origin = ToD3(ray.origin);
    const D3 direction = ToD3(ray.direction);

    for (SceneObject* object : world.Objects()) {
        if (object->IsDestroyed() || !object->ActiveInHierarchy() ||
            !layers.Includes(object->layer)) {
            continue;
        }
        for (MeshCollider* collider : object->GetComponents<MeshCollider>()) {
            if (!collider->Enabled() || !collider->sharedMesh) {
                continue;
            }
            const Mesh& mesh = *collider->sharedMesh;
            const Vec3 position = object->Position();
            const Vec3 scale = object->LossyScale();
            const std::size_t vertexCount = mesh.vertices.size();
            // Vertices are scaled and moved but not rotated. The factors are widened first, so the
            // products are not rounded to float.
            auto worldVertex = [&](std::size_t i) {
                const Vec3 v = mesh.vertices[i];
                return D3{static_cast<double>(position.x) + static_cast<double>(scale.x) * v.x,
                          static_cast<double>(position.y) + static_cast<double>(scale.y) * v.y,
                          static_cast<double>(position.z) + static_cast<double>(scale.z) * v.z};
            };
            // The condition leaves out an incomplete last triple: with 7 indices only t = 0 and t
            // = 3 run. Adding to t also avoids the unsigned wrap that size() - 2 would give for an
            // empty list.
            for (std::size_t t = 0; t + 2 < mesh.triangles.size(); t += 3) {
                const std::int32_t i0 = mesh.triangles[t];
                const std::int32_t i1 = mesh.triangles[t + 1];
                const std::int32_t i2 = mesh.triangles[t + 2];
                if (i0 < 0 || i1 < 0 || i2 < 0 || static_cast<std::size_t>(i0) >= vertexCount ||
                    static_cast<std::size_t>(i1) >= vertexCount ||
                    static_cast<std::size_t>(i2) >= vertexCount) {
                    continue;
                }
                const auto v0 = static_cast<std::size_t>(i0);
                const auto v1 = static_cast<std::size_t>(i1);
                const auto v2 = static_cast<std::size_t>(i2);
                TriangleHit candidate;
                // A first hit may lie exactly at maxDistance. Once something is found, an equal
                // distance loses, so of two coincident surfaces the one visited first is kept.
                if (!IntersectTriangle(origin, direction, worldVertex(v0), worldVertex(v1),
                                       worldVertex(v2), candidate) ||
                    candidate.distance > nearest || (found && candidate.distance == nearest)) {
                    continue;
                }
                found = true;
                nearest = candidate.distance;
                hit.collider = collider;
                hit.distance = static_cast<float>(candidate.distance);
                hit.point = ray.GetPoint(hit.distance);
                hit.triangleIndex = static_cast<int>(t / 3);
                hit.textureCoord = {};
                // Without a coordinate for each vertex the hit still counts, but textureCoord
                // stays at its default. With w1 = 0.25 and w2 = 0.5, w0 is 0.25, and u values 0,
                // 1, 1 blend to 0.75.
                if (mesh.uv.size() >= vertexCount) {
                    const double w0 = 1.0 - candidate.w1 - candidate.w2;
                    const Vec2 a = mesh.uv[v0];
                    const Vec2 b = mesh.uv[v1];
                    const Vec2 c = mesh.uv[v2];
                    hit.textureCoord = {
                        static_cast<float>(w0 * a.x + candidate.w1 * b.x + candidate.w2 * c.x),
                        static_cast<float>(w0 * a.y + candidate.w1 * b.y + candidate.w2 * c.y)};
                }
            }
        }
    }
    return found;
}

}  // namespace engine
