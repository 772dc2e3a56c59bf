/*
 * Steps an integer point from start to end with one running error term and calls dab at regular
 * intervals; the counter starts at zero, so the start point gets a dab only when brushSize is
 * below 2.
 */
#include "literal/paint/line_walk_literal.hpp"

#include <cmath>
#include <cstdlib>

namespace paint::literal {

void WalkConnectingLineLiteral(engine::Vec2 start, engine::Vec2 end, int brushSize,
                               const std::function<void(int x, int y)>& dab) {
    const int h = brushSize >> 1;
    const int x0 = static_cast<int>(std::trunc(start.x));
    const int y0 = static_cast<int>(std::trunc(start.y));
    const int x1 = static_cast<int>(std::trunc(end.x));
    const int y1 = static_cast<int>(std::trunc(end.y));
    const int dx = std::abs(x1 - x0);
    const int dy = std::abs(y1 - y0);
    const int sx = x1 > x0 ? 1 : -1;
    const int sy = y1 > y0 ? 1 : -1;
    int err = dx - dy;
    int counter = 0;
    int x = x0;
    int y = y0;
    while (true) {
        counter += 1;
        if (counter > h) {
            dab(x, y);
            counter = 0;
        }
        // Taken before the step, so the end point is still counted and can get a dab; equal ends
        // visit exactly one point.
        const bool differs = x != x1 || y != y1;
        const int e2 = 2 * err;
        if (e2 > -dy) {
            err -= dy;
            x += sx;
        }
        if (e2 < dx) {
            err += dx;
            y += sy;
        }
        if (!differs) {
            return;
        }
    }
}

}  // namespace paint::literal
