#pragma once

namespace engine {

// The size of the display in pixels. Screen positions are pixels with the origin at the
// bottom-left, y up. The backend reports it to the main camera (Camera::SetScreen) when the
// window opens and whenever it changes; headless worlds set it themselves.
struct Screen {
    int width = 1280;
    int height = 800;
    friend constexpr bool operator==(Screen, Screen) = default;
};

}  // namespace engine
