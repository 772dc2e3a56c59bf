#pragma once

#include <functional>

#include "engine/core/types.hpp"

namespace paint::literal {

// The connecting line written out step by step as the painting rules give it: Bresenham's walk
// from trunc(start) to trunc(end), a dab at every (h + 1)-th point, h = brushSize >> 1. It walks
// every point however far the ends lie apart, so callers keep the ends near the canvas.
void WalkConnectingLineLiteral(engine::Vec2 start, engine::Vec2 end, int brushSize,
                               const std::function<void(int x, int y)>& dab);

}  // namespace paint::literal
