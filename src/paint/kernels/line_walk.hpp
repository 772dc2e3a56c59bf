#pragma once

#include <algorithm>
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
//
// This walks every point, however far the ends lie apart; the painting engine walks through
// WalkConnectingLine with a LineClip instead.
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

// The part of the plane where a dab can change a width x height surface: a dab at (x, y) reaches
// at most `reach` pixels from it in each direction (a circle's radius, a bitmap brush's side).
struct LineClip {
    int width = 0;
    int height = 0;
    int reach = 0;
};

namespace line_walk_detail {

// Products of two coordinate spans need more than 64 bits.
__extension__ using Wide = __int128;

inline Wide FloorDiv(Wide a, Wide b) {  // b > 0
    const Wide q = a / b;
    return (a % b != 0 && a < 0) ? q - 1 : q;
}

inline Wide CeilDiv(Wide a, Wide b) {  // b > 0
    return -FloorDiv(-a, b);
}

// The walk of the line in its own terms: every step moves one pixel along the major axis (the
// longer span `major`) and, when the error term says so, one along the minor axis (span `minor`).
// After k steps the minor axis has moved MinorSteps(k) times; the error term is then the one value
// congruent to majorSpan - k·minor (mod major) in a window of width `major`, which gives the
// closed form below (the error `e` of the x-major walk is err; of the y-major walk -err).
struct LineSteps {
    Wide major = 0;
    Wide minor = 0;
    Wide offset = 0;  // MinorSteps(k) = ceil((offset + k·minor) / major)

    LineSteps(std::int64_t majorSpan, std::int64_t minorSpan) : major(majorSpan), minor(minorSpan) {
        const Wide lowest = CeilDiv(major - 2 * minor, 2);  // the window's lowest error value
        offset = lowest - (major - minor);
    }
    Wide MinorSteps(Wide k) const { return CeilDiv(offset + k * minor, major); }
    Wide Error(Wide k) const { return (major - minor) - k * minor + MinorSteps(k) * major; }
    // The first step whose minor count reaches `count`, and the last one that stays at or below it.
    Wide FirstReaching(Wide count) const {
        return FloorDiv((count - 1) * major - offset, minor) + 1;
    }
    Wide LastNotPassing(Wide count) const { return FloorDiv(count * major - offset, minor); }
};

// The steps k (0 <= k <= span) at which start + direction·steps(k) lies within [low, high].
inline void LimitSteps(Wide start, Wide direction, Wide low, Wide high, Wide& first, Wide& last) {
    if (direction > 0) {
        first = std::max(first, low - start);
        last = std::min(last, high - start);
    } else {
        first = std::max(first, start - high);
        last = std::min(last, start - low);
    }
}

}  // namespace line_walk_detail

// The same dabs as the walk above, except that points from which no dab can reach the clip's
// surface are skipped without being walked: the cost is bounded by the surface and the brush,
// whatever the ends. Ends that are not finite (NaN, infinities) give no dabs at all.
template <class Dab>
void WalkConnectingLine(engine::Vec2 start, engine::Vec2 end, int brushSize, LineClip clip,
                        Dab&& dab) {
    using line_walk_detail::Wide;
    if (!std::isfinite(start.x) || !std::isfinite(start.y) || !std::isfinite(end.x) ||
        !std::isfinite(end.y) || clip.width <= 0 || clip.height <= 0) {
        return;
    }
    const std::int64_t x0 = TruncateToPixel(start.x);
    const std::int64_t y0 = TruncateToPixel(start.y);
    const std::int64_t x1 = TruncateToPixel(end.x);
    const std::int64_t y1 = TruncateToPixel(end.y);
    const std::int64_t spacing = brushSize >> 1;
    const std::int64_t period = spacing < 0 ? 1 : spacing + 1;

    const std::int64_t dx = x1 > x0 ? x1 - x0 : x0 - x1;
    const std::int64_t dy = y1 > y0 ? y1 - y0 : y0 - y1;
    const std::int64_t sx = x1 > x0 ? 1 : -1;
    const std::int64_t sy = y1 > y0 ? 1 : -1;

    // Points beyond this box cannot reach the surface (one pixel of slack on each side).
    const std::int64_t reach = std::max(clip.reach, 0) + std::int64_t{1};
    const Wide minX = -reach;
    const Wide maxX = std::int64_t{clip.width} - 1 + reach;
    const Wide minY = -reach;
    const Wide maxY = std::int64_t{clip.height} - 1 + reach;

    const bool xMajor = dx >= dy;
    const std::int64_t majorSpan = xMajor ? dx : dy;
    const std::int64_t minorSpan = xMajor ? dy : dx;
    Wide first = 0;
    Wide last = majorSpan;
    line_walk_detail::LimitSteps(xMajor ? x0 : y0, xMajor ? sx : sy, xMajor ? minX : minY,
                                 xMajor ? maxX : maxY, first, last);
    // The minor coordinate after k steps is start + direction·MinorSteps(k), which never falls.
    const Wide minorStart = xMajor ? y0 : x0;
    const Wide minorDirection = xMajor ? sy : sx;
    const Wide minorLow = xMajor ? minY : minX;
    const Wide minorHigh = xMajor ? maxY : maxX;
    const Wide lowCount = minorDirection > 0 ? minorLow - minorStart : minorStart - minorHigh;
    const Wide highCount = minorDirection > 0 ? minorHigh - minorStart : minorStart - minorLow;
    std::int64_t err = dx - dy;
    std::int64_t x = x0;
    std::int64_t y = y0;
    if (majorSpan > 0) {
        const line_walk_detail::LineSteps steps(majorSpan, minorSpan);
        if (minorSpan == 0) {
            if (lowCount > 0 || highCount < 0) {
                return;
            }
        } else {
            first = std::max(first, steps.FirstReaching(lowCount));
            last = std::min(last, steps.LastNotPassing(highCount));
        }
        if (first > last) {
            return;
        }
        const Wide minorSteps = steps.MinorSteps(first);
        const Wide error = steps.Error(first);
        err = static_cast<std::int64_t>(xMajor ? error : -error);
        x = static_cast<std::int64_t>(xMajor ? x0 + sx * first : x0 + sx * minorSteps);
        y = static_cast<std::int64_t>(xMajor ? y0 + sy * minorSteps : y0 + sy * first);
    } else if (x0 < minX || x0 > maxX || y0 < minY || y0 > maxY) {
        return;
    }

    if (period > 1) {
        // Step k gets a dab when k + 1 is a multiple of the period; go from dab to dab, so that
        // a huge brush with its wide spacing costs its dabs, not the points between them.
        if (majorSpan == 0) {
            return;  // the only point is the first, which a spaced walk never stamps
        }
        const line_walk_detail::LineSteps steps(majorSpan, minorSpan);
        for (Wide k = first + (period - 1 - first % period); k <= last; k += period) {
            const Wide minorSteps = steps.MinorSteps(k);
            dab(static_cast<int>(xMajor ? x0 + sx * k : x0 + sx * minorSteps),
                static_cast<int>(xMajor ? y0 + sy * minorSteps : y0 + sy * k));
        }
        return;
    }

    // Every point from step `first` on.
    std::int64_t counter = 0;
    for (Wide k = first; k <= last; ++k) {
        if (++counter > spacing) {
            dab(static_cast<int>(x), static_cast<int>(y));
            counter = 0;
        }
        const std::int64_t e2 = 2 * err;
        if (e2 > -dy) {
            err -= dy;
            x += sx;
        }
        if (e2 < dx) {
            err += dx;
            y += sy;
        }
    }
}

}  // namespace paint::kernels
