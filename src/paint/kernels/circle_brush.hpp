#pragma once

#include "engine/core/types.hpp"
#include "paint/kernels/canvas_view.hpp"
#include "paint/kernels/dab_status.hpp"
#include "paint/kernels/lock_region_view.hpp"

namespace paint::kernels {

// The engine settings a circle dab reads.
struct CircleBrushSettings {
    int radius = 24;  // brushSize
    engine::Rgba8 paintColor{255, 0, 0, 255};
    bool useAdditiveColors = true;
    float brushAlphaStrength = 0.5f;
    bool canDrawOnBlack = true;
    LockRegionView lock;
};

// True when (x, y) is on the canvas and its pixel is opaque-ish black (r, g, b 0, a not 0): an
// outline pixel. A position off the canvas has no pixel to protect and counts as not black.
bool IsOutlineBlackAt(CanvasView canvas, int x, int y);

// One disc of radius `settings.radius` around (x, y): every pixel with dx^2 + dy^2 < r^2 that is
// on the canvas and allowed by the lock gets the paint colour, or is blended toward it with the
// weight strength * (alpha / 255). With canDrawOnBlack false an outline-black centre stops the
// whole disc; other black pixels under it are painted.
DabStatus DrawCircle(CanvasView canvas, const CircleBrushSettings& settings, int x, int y);

}  // namespace paint::kernels
