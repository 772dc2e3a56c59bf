/*
 * Finds the main camera and converts between screen pixels and world positions. Both conversions
 * measure from the screen's centre and share one scale, derived from the visible height, so they
 * undo each other while that scale is positive.
 */
#include "engine/graphics/camera.hpp"

#include "engine/core/scene_object.hpp"
#include "engine/core/world.hpp"

namespace engine {

const Screen& Camera::GetScreen() const {
    return GetWorld().GetScreen();
}

// The first match in the world's object order wins. A tagged object without an enabled camera
// doesn't end the search.
Camera* Camera::Main(const World& world) {
    for (SceneObject* object : world.Objects()) {
        if (object->IsDestroyed() || !object->ActiveInHierarchy() || object->tag != "MainCamera") {
            continue;
        }
        for (Camera* camera : object->GetComponents<Camera>()) {
            if (camera->Enabled()) {
                return camera;
            }
        }
    }
    return nullptr;
}

float Camera::UnitsPerPixelX() const {
    // The visible width is 2 × size × aspect, spread over width pixels: 2 × size / height.
    return UnitsPerPixelY();
}

float Camera::UnitsPerPixelY() const {
    if (GetScreen().height <= 0) {
        return 0.0f;
    }
    // With size 5 and a height of 600 pixels, a pixel covers 10 / 600 = 1/60 unit.
    return 2.0f * orthographicSize / static_cast<float>(GetScreen().height);
}

Vec3 Camera::ScreenToWorldPoint(Vec3 screenPoint) const {
    const Vec3 eye = Object().Position();
    const float halfWidthPixels = static_cast<float>(GetScreen().width) * 0.5f;
    const float halfHeightPixels = static_cast<float>(GetScreen().height) * 0.5f;
    // On an 800 × 600 screen with size 5, x = 700 lies 300 pixels right of centre, so 5 units from
    // the eye.
    return {eye.x + (screenPoint.x - halfWidthPixels) * UnitsPerPixelX(),
            eye.y + (screenPoint.y - halfHeightPixels) * UnitsPerPixelY(), eye.z + screenPoint.z};
}

Vec3 Camera::WorldToScreenPoint(Vec3 worldPoint) const {
    const Vec3 eye = Object().Position();
    const float perX = UnitsPerPixelX();
    const float perY = UnitsPerPixelY();
    const float halfWidthPixels = static_cast<float>(GetScreen().width) * 0.5f;
    const float halfHeightPixels = static_cast<float>(GetScreen().height) * 0.5f;
    // A scale of 0 would mean dividing by zero, so that coordinate becomes 0 instead.
    return {perX > 0.0f ? (worldPoint.x - eye.x) / perX + halfWidthPixels : 0.0f,
            perY > 0.0f ? (worldPoint.y - eye.y) / perY + halfHeightPixels : 0.0f,
            worldPoint.z - eye.z};
}

Ray Camera::ScreenPointToRay(Vec2 screenPoint) const {
    return {ScreenToWorldPoint({screenPoint.x, screenPoint.y, nearClipPlane}), {0.0f, 0.0f, 1.0f}};
}

}  // namespace engine
