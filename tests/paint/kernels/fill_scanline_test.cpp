/*
 * Builds three mazes of white corridors and black walls and runs every fill on them from several
 * starts, comparing the kernels with the literal version. Each combination gets a new FillTwin, so
 * no run sees the paint or marks of another. The letter rows become pixels through DecodePicture,
 * with the first string as y = 0.
 */
#include <cstdint>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "fill_test_support.hpp"

namespace paint::kernels::testing {
namespace {

// White corridors between black walls that make the region search turn back again and again:
// every turn leaves pixels behind the row sweep that only a later sweep can take.
std::vector<std::string> VerticalSerpentine(int width, int height) {
    std::vector<std::string> rows(static_cast<std::size_t>(height), std::string(width, 'W'));
    for (int x = 3; x < width; x += 4) {
        // Walls stand at x = 3, 7, 11 and so on, with gaps of two rows at alternating ends. At
        // height 23 the wall at 3 is open in rows 21 and 22, the wall at 7 in rows 0 and 1.
        const bool gapAtBottom = (x / 4) % 2 == 0;
        for (int y = 0; y < height; ++y) {
            const bool gap = gapAtBottom ? y >= height - 2 : y < 2;
            if (!gap) {
                rows[static_cast<std::size_t>(y)][static_cast<std::size_t>(x)] = 'K';
            }
        }
    }
    return rows;
}

// A square spiral wall of width one, corridors of width two, winding inwards.
std::vector<std::string> Spiral(int size) {
    std::vector<std::string> rows(static_cast<std::size_t>(size), std::string(size, 'W'));
    auto wall = [&](int x, int y) {
        if (x >= 0 && y >= 0 && x < size && y < size) {
            rows[static_cast<std::size_t>(y)][static_cast<std::size_t>(x)] = 'K';
        }
    };
    int left = 0;
    int top = 2;
    int right = size - 1;
    int bottom = size - 1;
    while (left + 3 < right && top + 3 < bottom) {
        for (int x = left; x <= right; ++x)
            wall(x, top);
        for (int y = top; y <= bottom; ++y)
            wall(right, y);
        for (int x = left; x <= right; ++x)
            wall(x, bottom);
        // The left side starts three rows below the top, which leaves rows top + 1 and top + 2
        // open: rows 3 and 4 for the first ring, whose top is 2. In the inner rings this gap joins
        // the corridor outside to the one inside.
        for (int y = top + 3; y <= bottom; ++y)
            wall(left, y);
        left += 3;
        top += 3;
        right -= 3;
        bottom -= 3;
    }
    return rows;
}

// Also interleaved comb teeth from the top and the bottom: runs that reach past the interval
// that found them on both sides.
std::vector<std::string> Combs(int width, int height) {
    std::vector<std::string> rows(static_cast<std::size_t>(height), std::string(width, 'W'));
    for (int x = 2; x < width; x += 3) {
        // Each tooth leaves three rows free at its far end. At height 17 the tooth at x = 2 covers
        // rows 0 to 13 and the one at x = 5 rows 3 to 16.
        const bool fromTop = (x / 3) % 2 == 0;
        for (int y = 0; y < height - 3; ++y) {
            rows[static_cast<std::size_t>(fromTop ? y : height - 1 - y)]
                [static_cast<std::size_t>(x)] = 'K';
        }
    }
    return rows;
}

struct WindingCase {
    const char* name;
    std::vector<std::string> picture;
    std::vector<Position> starts;
};

TEST(FillScanlineTest, WindingRegionsMatchLiteral) {
    // The spiral's start (39, 39) lies on a wall, which with canDrawOnBlack off covers a start on
    // black.
    const WindingCase cases[] = {
        {"vertical serpentine", VerticalSerpentine(41, 23), {{0, 0}, {20, 11}, {40, 22}, {1, 22}}},
        {"spiral", Spiral(40), {{0, 0}, {20, 20}, {39, 39}, {5, 30}}},
        {"combs", Combs(38, 17), {{0, 0}, {19, 8}, {37, 16}, {10, 16}}},
    };
    for (const WindingCase& c : cases) {
        for (const FillOp op : kAllFillOps) {
            for (const Position start : c.starts) {
                FillTwin twin;
                twin.oracle.texWidth = static_cast<int>(c.picture[0].size());
                twin.oracle.texHeight = static_cast<int>(c.picture.size());
                twin.oracle.pixels = DecodePicture(c.picture);
                // The mask-only fills need a mask layer, so it gets the same maze.
                twin.oracle.maskPixels = twin.oracle.pixels;
                twin.oracle.lockMaskPixels.assign(twin.oracle.pixels.size(), 0);
                twin.oracle.paintColor = kRed;
                twin.oracle.paintThreshold = 10;
                twin.oracle.canDrawOnBlack = false;
                twin.Sync();
                twin.workspace.ForgetLockMask();
                twin.Run(op, start.x, start.y);
                twin.ExpectEqual(std::string(c.name) + ": " + FillOpName(op) + " at (" +
                                 std::to_string(start.x) + ", " + std::to_string(start.y) + ")");
            }
        }
    }
}

}  // namespace
}  // namespace paint::kernels::testing
