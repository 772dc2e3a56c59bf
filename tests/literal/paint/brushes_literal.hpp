#pragma once

#include "paint/kernels/bitmap_brush.hpp"
#include "paint/kernels/circle_brush.hpp"
#include "paint/kernels/pattern_brush.hpp"

namespace paint::literal {

// The brush dabs written out pixel by pixel, in the order the painting rules give them, with only
// the bounds guards added: an unusable canvas, brush or pattern paints nothing, a negative radius
// paints nothing, the black guard treats a centre off the canvas as not black, lock bytes past
// the end of the mask count as locked out, and the bitmap brush's pattern lookup uses whole half
// sizes. They are slow on purpose and serve as oracles for the kernels.

void DrawCircleLiteral(kernels::CanvasView canvas, const kernels::CircleBrushSettings& settings,
                       int x, int y);

void DrawPatternCircleLiteral(kernels::CanvasView canvas,
                              const kernels::PatternCircleSettings& settings,
                              const kernels::PatternImage& pattern, int x, int y);

void DrawPointAtLiteral(kernels::CanvasView canvas, BrushProperties brushMode,
                        engine::Rgba8 paintColor, const kernels::PatternImage& pattern, int x,
                        int y);

void DrawCustomBrush2Literal(kernels::CanvasView canvas,
                             const kernels::BitmapBrushSettings& settings,
                             const kernels::BrushImage& brush, const kernels::PatternImage& pattern,
                             int px, int py);

}  // namespace paint::literal
