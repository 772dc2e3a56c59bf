#pragma once

#include <algorithm>
#include <cstdint>

namespace paint::kernels {

// Largest m with m * m <= n, for 0 <= n < 2^62.
std::int64_t IntegerSqrt(std::int64_t n);

// The largest |dx| with dx^2 + dy^2 < r^2 (strictly), or -1 when row dy has no such dx. Rows of
// the disc therefore run from -m to m and the disc is symmetric on both axes.
inline std::int64_t DiscRowHalfWidth(std::int64_t radius, std::int64_t dy) {
    const std::int64_t room = radius * radius - dy * dy - 1;
    return room < 0 ? -1 : IntegerSqrt(room);
}

// Calls row(py, firstX, lastX) once for every canvas row that the disc of `radius` around (x, y)
// touches, with the inclusive column range of the disc clipped to 0..width-1. Each canvas pixel of
// the disc is in exactly one call. Row order is unspecified, which is harmless since no pixel is
// visited twice. Needs 0 < radius < 2^31 and a canvas of at least one pixel.
template <class RowFunction>
void ForEachDiscRow(int width, int height, int x, int y, std::int64_t radius, RowFunction&& row) {
    // Offsets -radius..radius-1; the row at -radius is always empty.
    const std::int64_t firstDy = std::max<std::int64_t>(-(radius - 1), -std::int64_t{y});
    const std::int64_t lastDy = std::min<std::int64_t>(radius - 1, std::int64_t{height} - 1 - y);
    if (firstDy > lastDy) {
        return;
    }
    const std::int64_t lastColumn = std::int64_t{width} - 1;
    for (std::int64_t dy = firstDy; dy <= lastDy; ++dy) {
        const std::int64_t half = DiscRowHalfWidth(radius, dy);
        const std::int64_t firstX = std::max<std::int64_t>(x - half, 0);
        const std::int64_t lastX = std::min<std::int64_t>(x + half, lastColumn);
        if (firstX <= lastX) {
            row(static_cast<int>(y + dy), static_cast<int>(firstX), static_cast<int>(lastX));
        }
    }
}

// The pixel indices (row-major, from 0) of disc row py's columns firstX..lastX, cut at
// `pixelLimit`: only pixels below it can be painted. Empty when none of them are.
struct DiscRowPixels {
    std::int64_t first = 0;
    std::int64_t last = -1;
    bool Empty() const { return first > last; }
    int Count() const { return static_cast<int>(last - first + 1); }
};

inline DiscRowPixels DiscRowPixelsBelow(int width, int py, int firstX, int lastX,
                                        std::int64_t pixelLimit) {
    const std::int64_t rowStart = std::int64_t{py} * width;
    return {rowStart + firstX, std::min<std::int64_t>(rowStart + lastX, pixelLimit - 1)};
}

// Asks the cache for bytes [first, first + length) ahead of a read-modify-write, one request per
// cache line. A blend must read every pixel before it writes it, and the rows of a dab lie a
// canvas row apart, too far for the processor to guess; asking for all of them at once lets the
// memory fetch them side by side instead of one after another.
inline void PrefetchForWrite(const std::uint8_t* first, std::int64_t length) {
    constexpr std::int64_t kLine = 64;
    for (std::int64_t offset = 0; offset < length; offset += kLine) {
        __builtin_prefetch(first + offset, 1);
    }
    if (length > 0) {
        __builtin_prefetch(first + length - 1, 1);
    }
}

// While painting disc row py (columns firstX..lastX), asks for the row kAhead rows further on,
// widened by as many columns on each side as the disc can grow in that many rows, so that rows
// arrive while earlier ones are painted.
inline void PrefetchDiscRowAhead(std::uint8_t* canvas, int width, int height, int py, int firstX,
                                 int lastX) {
    constexpr int kAhead = 4;
    const std::int64_t row = std::int64_t{py} + kAhead;
    if (row >= height) {
        return;
    }
    const std::int64_t from = std::max<std::int64_t>(std::int64_t{firstX} - kAhead * 2, 0);
    const std::int64_t to = std::min<std::int64_t>(std::int64_t{lastX} + kAhead * 2, width - 1);
    PrefetchForWrite(canvas + (row * width + from) * 4, (to - from + 1) * 4);
}

}  // namespace paint::kernels
