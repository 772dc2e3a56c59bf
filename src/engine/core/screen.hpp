#pragma once

namespace engine {

// The size of the display in pixels. Screen positions are pixels with the origin at the
// bottom-left, y up. The World holds the one current size: the backend sets it when the window
// opens and whenever it changes, headless worlds keep the default or set their own; cameras and
// root canvases read it from there.
struct Screen {
    int width = 1280;
    int height = 800;
    friend constexpr bool operator==(Screen, Screen) = default;
};

}  // namespace engine
