#pragma once

#include "engine/core/component.hpp"
#include "engine/core/screen.hpp"
#include "engine/core/types.hpp"
#include "engine/physics/ray.hpp"

namespace engine {

class World;

// An orthographic camera looking along +z from its object's world position, with y up. It shows
// a box of 2 × orthographicSize world units in height and that times the screen's aspect ratio in
// width, centred on its position. Screen points are pixels, origin bottom-left, y up; their z is
// the distance along +z from the camera.
class Camera : public Component {
  public:
    // The fields a scene file may set (src/engine/engine_fields.cpp).
    const FieldTable& Fields() const override;

    // The camera whose object is tagged "MainCamera" (active and enabled), or null.
    static Camera* Main(const World& world);

    float orthographicSize = 5.0f;  // half the visible height in world units
    float nearClipPlane = 0.3f;     // rays through screen points start this far in front

    // The display it projects onto: the World's screen.
    const Screen& GetScreen() const;

    Vec3 ScreenToWorldPoint(Vec3 screenPoint) const;
    Vec3 WorldToScreenPoint(Vec3 worldPoint) const;
    // The ray along +z through the screen point, starting at the near clip plane.
    Ray ScreenPointToRay(Vec2 screenPoint) const;

  private:
    // World units per screen pixel on each axis (0 for an empty screen).
    float UnitsPerPixelX() const;
    float UnitsPerPixelY() const;
};

}  // namespace engine
