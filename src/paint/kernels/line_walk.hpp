#pragma once

#include <cmath>
#include <cstdint>
#include <limits>

#include "engine/core/types.hpp"

namespace paint::kernels {

// trunc(value) as a pixel coordinate; values beyond the int range saturate and NaN gives 0, so a
// broken position cannot make the conversion undefined.
inline int TruncateToPixel(float value) {
    if (!(value == value)) {
        return 0;
    }
    if (value >= 2147483648.0f) {
        return std::numeric_limits<int>::max();
    }
    if (value < -2147483648.0f) {
        return std::numeric_limits<int>::min();
    }
    return static_cast<int>(value);
}

// Walks the Bresenham line from trunc(start) to trunc(end), both ends included, and calls
// dab(x, y) at every (h + 1)-th point, h = brushSize >> 1: the start is point 1, so it gets a dab
// only when h is 0, and the end only when its number is a multiple of h + 1. Spacing dabs this way
// keeps a fast stroke continuous at a few dozen dabs.
template <class Dab>
void WalkConnectingLine(engine::Vec2 start, engine::Vec2 end, int brushSize, Dab&& dab) {
    const std::int64_t x0 = TruncateToPixel(start.x);
    const std::int64_t y0 = TruncateToPixel(start.y);
    const std::int64_t x1 = TruncateToPixel(end.x);
    const std::int64_t y1 = TruncateToPixel(end.y);
    const std::int64_t spacing = brushSize >> 1;

    const std::int64_t dx = x1 > x0 ? x1 - x0 : x0 - x1;
    const std::int64_t dy = y1 > y0 ? y1 - y0 : y0 - y1;
    const std::int64_t sx = x1 > x0 ? 1 : -1;
    const std::int64_t sy = y1 > y0 ? 1 : -1;
    std::int64_t err = dx - dy;
    std::int64_t counter = 0;
    std::int64_t x = x0;
    std::int64_t y = y0;
    while (true) {
        if (++counter > spacing) {
            dab(static_cast<int>(x), static_cast<int>(y));
            counter = 0;
        }
        const bool beforeEnd = x != x1 || y != y1;
        const std::int64_t e2 = 2 * err;
        if (e2 > -dy) {
            err -= dy;
            x += sx;
        }
        if (e2 < dx) {
            err += dx;
            y += sy;
        }
        if (!beforeEnd) {
            return;
        }
    }
}

}  // namespace paint::kernels
