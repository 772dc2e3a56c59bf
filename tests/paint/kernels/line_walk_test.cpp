/*
 * Checks which pixels WalkConnectingLine reports between two float positions for a given brush
 * size, and how TruncateToPixel turns a float into a pixel coordinate. Dabs gathers the callback's
 * points in call order, so the comparisons cover order as well as position. The walk at size 0 is
 * tested against the shape of the line, and its points then serve as the reference for the sparser
 * walks of larger brushes.
 */
#include "paint/kernels/line_walk.hpp"

#include <gtest/gtest.h>

#include <cstdlib>
#include <utility>
#include <vector>

namespace paint::kernels {
namespace {

using Points = std::vector<std::pair<int, int>>;

Points Dabs(engine::Vec2 start, engine::Vec2 end, int brushSize) {
    Points dabs;
    WalkConnectingLine(start, end, brushSize, [&](int x, int y) { dabs.emplace_back(x, y); });
    return dabs;
}

TEST(ConnectingLine, DabSpacing) {
    struct Case {
        const char* name;
        engine::Vec2 start;
        engine::Vec2 end;
        int brushSize;
        Points expected;
    };
    // A dab falls on every ((brushSize >> 1) + 1)th point. Size 24 gives 13: the 26 points from x
    // = 0 to 25 leave dabs at the 13th (x = 12) and the 26th (x = 25). Size 2 gives 2, so a line
    // of one point has no dab at all.
    const Case cases[] = {
        {"point to itself, size 0", {3, 4}, {3, 4}, 0, {{3, 4}}},
        {"point to itself, size 1", {3, 4}, {3, 4}, 1, {{3, 4}}},
        {"point to itself, size 2", {3, 4}, {3, 4}, 2, {}},
        {"every point at size 1", {0, 0}, {3, 0}, 1, {{0, 0}, {1, 0}, {2, 0}, {3, 0}}},
        {"every second point at size 2", {0, 0}, {0, 4}, 2, {{0, 1}, {0, 3}}},
        {"every 13th point at size 24", {0, 0}, {25, 0}, 24, {{12, 0}, {25, 0}}},
        {"diagonal backwards", {5.9f, 5.2f}, {0.1f, 0.7f}, 2, {{4, 4}, {2, 2}, {0, 0}}},
        {"positions are truncated, not rounded",
         {0.9f, 0.9f},
         {2.99f, 0.2f},
         0,
         {{0, 0}, {1, 0}, {2, 0}}},
        {"negative positions truncate toward zero",
         {-1.5f, 0},
         {1.5f, 0},
         0,
         {{-1, 0}, {0, 0}, {1, 0}}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Dabs(c.start, c.end, c.brushSize), c.expected) << c.name;
    }
}

// Visits the Bresenham line: max(|dx|, |dy|) + 1 points, each a king's step from the last, from
// the start to the end; the dabs are the points numbered h + 1, 2(h + 1), ...
TEST(ConnectingLine, VisitsEveryPointOfTheLineInOrder) {
    // Shallow, steep, horizontal and vertical lines, some running backwards. From (10, 10) to (1,
    // 0) the longer side is 10, so 11 points are due.
    const int ends[][4] = {{0, 0, 17, 5}, {9, 2, -8, 11}, {-3, -3, -3, -20},
                           {4, 7, 30, 7}, {0, 0, 6, 13},  {10, 10, 1, 0}};
    for (const auto& e : ends) {
        const Points points = Dabs({static_cast<float>(e[0]), static_cast<float>(e[1])},
                                   {static_cast<float>(e[2]), static_cast<float>(e[3])}, 0);
        const int steps = std::max(std::abs(e[2] - e[0]), std::abs(e[3] - e[1]));
        // An ASSERT, because front() and back() below need a vector that is not empty.
        ASSERT_EQ(static_cast<int>(points.size()), steps + 1);
        EXPECT_EQ(points.front(), std::make_pair(e[0], e[1]));
        EXPECT_EQ(points.back(), std::make_pair(e[2], e[3]));
        for (std::size_t n = 1; n < points.size(); ++n) {
            EXPECT_LE(std::abs(points[n].first - points[n - 1].first), 1);
            EXPECT_LE(std::abs(points[n].second - points[n - 1].second), 1);
        }
        for (int brushSize : {2, 5, 24}) {
            const int every = (brushSize >> 1) + 1;
            Points expected;
            // n counts points from 1, hence the index n - 1.
            for (std::size_t n = every; n <= points.size(); n += every) {
                expected.push_back(points[n - 1]);
            }
            EXPECT_EQ(Dabs({static_cast<float>(e[0]), static_cast<float>(e[1])},
                           {static_cast<float>(e[2]), static_cast<float>(e[3])}, brushSize),
                      expected);
        }
    }
}

TEST(ConnectingLine, BrokenPositionsStayDefined) {
    EXPECT_EQ(TruncateToPixel(0.0f / 0.0f), 0);
    EXPECT_EQ(TruncateToPixel(1e20f), 2147483647);
    // Written as a subtraction because 2147483648 does not fit an int.
    EXPECT_EQ(TruncateToPixel(-1e20f), -2147483647 - 1);
    EXPECT_EQ(TruncateToPixel(-2.7f), -2);
}

}  // namespace
}  // namespace paint::kernels
