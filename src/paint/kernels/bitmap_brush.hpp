#pragma once

#include <span>
#include <vector>

#include "engine/core/types.hpp"
#include "paint/kernels/brush_properties.hpp"
#include "paint/kernels/canvas_view.hpp"
#include "paint/kernels/dab_status.hpp"
#include "paint/kernels/lock_region_view.hpp"
#include "paint/kernels/pattern_image.hpp"
#include "paint/kernels/prepared_brush.hpp"

namespace paint::kernels {

// The engine settings a bitmap-brush stamp reads.
struct BitmapBrushSettings {
    BrushProperties brushMode = BrushProperties::Default;
    engine::Rgba8 paintColor{255, 0, 0, 255};
    engine::Rgba8 clearColor{255, 255, 255, 255};
    bool useAdditiveColors = true;
    bool useCustomBrushAlpha = true;
    float brushAlphaStrength = 0.5f;
    bool canDrawOnBlack = true;
    LockRegionView lock;
};

// One stamp of `brush` with its pixel (0, 0) on canvas pixel (px - h, py - h), h = width / 2 on
// both axes. A brush pixel paints unless it is off the canvas, lands on an outline-black pixel
// while canDrawOnBlack is false (tested for every pixel), is transparent, or is locked out. It
// paints the clear colour, the paint colour, its own colour or the pattern (by brushMode),
// copied, or blended by its own alpha or by strength * paint alpha / 255.
//
// The pattern lookup uses whole half sizes (width / 2, height / 2, truncated), which for even
// sides is the plain half and for odd sides keeps every lookup on a whole pattern pixel fixed to
// the canvas instead of reading between pixels or past the buffer.
DabStatus DrawCustomBrush2(CanvasView canvas, const BitmapBrushSettings& settings,
                           const PreparedBrush& brush, const PatternImage& pattern, int px, int py);

// A canvas pixel position of one dab.
struct DabPosition {
    int x = 0;
    int y = 0;
};

// DrawCustomBrush2 at each of `dabs` in turn, with the same bytes. Dabs that write one colour
// over the brush's opaque pixels (the paint or clear colour, not blended, with no black test or
// lock) leave bytes that depend neither on their order nor on their overlaps, so the union of
// them is written once, row by row; `runs` is scratch memory kept by the caller.
void DrawCustomBrush2Dabs(CanvasView canvas, const BitmapBrushSettings& settings,
                          const PreparedBrush& brush, const PatternImage& pattern,
                          std::span<const DabPosition> dabs, std::vector<OpaqueRun>& runs);

}  // namespace paint::kernels
