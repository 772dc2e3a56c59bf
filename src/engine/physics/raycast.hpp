#pragma once

#include <limits>

#include "engine/core/ref.hpp"
#include "engine/core/types.hpp"
#include "engine/physics/layer_mask.hpp"
#include "engine/physics/mesh_collider.hpp"
#include "engine/physics/ray.hpp"

namespace engine {

class World;

// What a ray cast hit: the collider, the point, the distance along the ray and the texture
// coordinate interpolated over the hit triangle (barycentric weights of its three vertices).
struct RaycastHit {
    Ref<MeshCollider> collider;
    Vec3 point{};
    float distance = 0.0f;
    Vec2 textureCoord{};
    int triangleIndex = -1;
};

inline constexpr float kUnlimitedDistance = std::numeric_limits<float>::infinity();

// The nearest hit of the ray within maxDistance on an enabled mesh collider of an active object
// whose layer is in `layers`; both faces of every triangle count. False, with `hit` reset to an
// empty record, when nothing is hit.
bool Raycast(const World& world, const Ray& ray, RaycastHit& hit,
             float maxDistance = kUnlimitedDistance, LayerMask layers = LayerMask::Everything());

}  // namespace engine
