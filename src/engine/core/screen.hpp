#pragma once

namespace engine {

// The size of the display in pixels. Screen positions are pixels with the origin at the
// bottom-left, y up. The World holds the one current size: the backend sets it when the window
// opens and whenever it changes, headless worlds keep the default or set their own; cameras and
// root canvases read it from there.
//
// A platform that knows how big its pixels are on a hand-held device (the browser on a phone) says
// so in pixelsPerMillimetre; 0 means unknown, and the root canvases keep the reference layout's
// plain scaling (see RootCanvas).
struct Screen {
    int width = 1280;
    int height = 800;
    float pixelsPerMillimetre = 0.0f;
    friend constexpr bool operator==(Screen, Screen) = default;
};

}  // namespace engine
