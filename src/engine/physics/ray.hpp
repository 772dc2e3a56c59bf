#pragma once

#include "engine/core/types.hpp"

namespace engine {

// A half line from `origin` along `direction` (not necessarily of unit length; distances along
// the ray are measured in units of |direction|).
struct Ray {
    Vec3 origin{};
    Vec3 direction{0.0f, 0.0f, 1.0f};
    Vec3 GetPoint(float distance) const { return origin + direction * distance; }
};

}  // namespace engine
