#pragma once

#include "engine/core/types.hpp"
#include "paint/kernels/brush_properties.hpp"
#include "paint/kernels/canvas_view.hpp"
#include "paint/kernels/dab_status.hpp"
#include "paint/kernels/lock_region_view.hpp"
#include "paint/kernels/pattern_image.hpp"

namespace paint::kernels {

// The engine settings a pattern dab reads.
struct PatternCircleSettings {
    int radius = 24;  // brushSize
    bool useAdditiveColors = true;
    float brushAlphaStrength = 0.5f;
    bool canDrawOnBlack = true;
    LockRegionView lock;
};

// Byte offset in the pattern of the pattern pixel painted on canvas pixel (px, py): both
// coordinates are reduced by the pattern width, so the pattern is fixed to the canvas. Needs a
// usable pattern and 0 <= px, py < kMaxExactPatternCanvasSide.
std::size_t PatternOffsetAt(const PatternImage& pattern, int px, int py);

// A disc exactly like DrawCircle's, filled with the tiled pattern: copied, or blended toward each
// pattern pixel with the weight strength * pattern alpha / 255.
DabStatus DrawPatternCircle(CanvasView canvas, const PatternCircleSettings& settings,
                            const PatternImage& pattern, int x, int y);

// Paints the single pixel (x, y) with the pattern when brushMode is Pattern, otherwise with the
// paint colour; no black or lock test. Positions off the canvas paint nothing.
DabStatus DrawPointAt(CanvasView canvas, BrushProperties brushMode, engine::Rgba8 paintColor,
                      const PatternImage& pattern, int x, int y);

}  // namespace paint::kernels
