// The clipped connecting line against the literal walk: the same dabs wherever a dab can reach
// the surface, the same bytes on the canvas, and a bounded cost for ends far away or broken.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <string>
#include <utility>
#include <vector>

#include "literal/paint/brushes_literal.hpp"
#include "literal/paint/line_walk_literal.hpp"
#include "paint/kernels/bitmap_brush.hpp"
#include "paint/kernels/brush_test_inputs.hpp"
#include "paint/kernels/circle_brush.hpp"
#include "paint/kernels/line_walk.hpp"
#include "paint/kernels/pattern_brush.hpp"

namespace paint::kernels {
namespace {

using testing::FillRandomly;
using testing::RandomColor;
using testing::TestCanvas;
using Points = std::vector<std::pair<int, int>>;

// An end of a line: on the surface, near it, or far from it, with a fraction now and then.
float RandomEnd(engine::Random& random, int size, int far) {
    float value = 0.0f;
    switch (random.Range(0, 5)) {
        case 0:
            value = static_cast<float>(random.Range(0, size));
            break;
        case 1:
            value = static_cast<float>(random.Range(-40, size + 40));
            break;
        case 2:
            // Covers both sides of the surface and everything between, up to the caller's limit.
            value = static_cast<float>(random.Range(-far, far));
            break;
        case 3:
            // Strictly a choice of side: with size 64 and a draw of 100 the end lands at -100 or
            // at 164, so lines that start and finish beyond the same edge turn up too.
            value = static_cast<float>(random.Range(0, 2) == 0 ? -random.Range(0, far)
                                                               : size + random.Range(0, far));
            break;
        default:
            value = static_cast<float>(random.Range(-size, 2 * size));
            break;
    }
    // Shifts the end by hundredths, for example 12 to 12.37 or 11.63, so that both walks must turn
    // fractional ends into the same pixels.
    if (random.Range(0, 3) == 0) {
        value += static_cast<float>(random.Range(-99, 100)) / 100.0f;
    }
    return value;
}

// Tells whether a dab's centre is within reach of the surface, taking each axis by itself. That
// makes the reachable area a rectangle, so a dab off a corner counts even where a round brush
// would miss, which errs towards demanding more dabs from the clipped walk.
bool CanReach(std::pair<int, int> dab, LineClip clip) {
    const auto distance = [](int value, int size) {
        // Pixels off the nearest edge, and 0 inside. With size 64, both -3 and 66 give 3, as the
        // last column is 63. Widening to 64 bits before negating keeps the lowest int from
        // overflowing.
        return value < 0 ? -std::int64_t{value} : std::max<std::int64_t>(value - (size - 1), 0);
    };
    return distance(dab.first, clip.width) <= clip.reach &&
           distance(dab.second, clip.height) <= clip.reach;
}

// Builds the failure text from the inputs of one walk, so a failing random line can be copied into
// a test of its own.
std::string Describe(engine::Vec2 start, engine::Vec2 end, int brushSize, LineClip clip) {
    return "(" + std::to_string(start.x) + ", " + std::to_string(start.y) + ") -> (" +
           std::to_string(end.x) + ", " + std::to_string(end.y) + ") size " +
           std::to_string(brushSize) + " surface " + std::to_string(clip.width) + "x" +
           std::to_string(clip.height) + " reach " + std::to_string(clip.reach);
}

// The clipped walk gives an unbroken run of the literal walk's dabs, and every dab it leaves out
// lies too far from the surface to change it.
TEST(ClippedConnectingLine, KeepsEveryDabThatCanReachTheSurface) {
    engine::Random random(41);
    for (int iteration = 0; iteration < 20000; ++iteration) {
        // The reach is drawn independently of the brush size, so the walk is tested with clips
        // that do not match the dab spacing.
        const LineClip clip{random.Range(1, 70), random.Range(1, 70), random.Range(0, 30)};
        // Now and then the size is around or below zero, to try the smallest spacings.
        const int brushSize = random.Range(0, 10) == 0 ? random.Range(-3, 1) : random.Range(0, 60);
        // The literal walk visits the whole line, so its cost grows with the distance. Very long
        // lines are therefore kept to a share of the iterations.
        const int far = random.Range(0, 4) == 0 ? 30000 : 300;
        const engine::Vec2 start{RandomEnd(random, clip.width, far),
                                 RandomEnd(random, clip.height, far)};
        const engine::Vec2 end{RandomEnd(random, clip.width, far),
                               RandomEnd(random, clip.height, far)};
        Points literal;
        literal::WalkConnectingLineLiteral(start, end, brushSize,
                                           [&](int x, int y) { literal.emplace_back(x, y); });
        Points clipped;
        WalkConnectingLine(start, end, brushSize, clip,
                           [&](int x, int y) { clipped.emplace_back(x, y); });

        // Looks for the clipped dabs as one contiguous stretch of the literal ones, which rejects
        // gaps, changed order and shifted positions alike.
        const auto run =
            std::search(literal.begin(), literal.end(), clipped.begin(), clipped.end());
        // The empty case needs its own test: when both walks give no dabs, the search returns
        // begin(), which is then equal to end().
        ASSERT_TRUE(clipped.empty() || run != literal.end())
            << Describe(start, end, brushSize, clip) << ": not a run of the literal dabs";
        // Bounds the kept stretch. If three clipped dabs match at index 4 of ten, this points to
        // index 7, and dabs 0 to 3 and 7 to 9 must each be out of reach.
        const auto runEnd = clipped.empty() ? literal.begin() : run + std::ssize(clipped);
        for (auto dab = literal.begin(); dab != literal.end(); ++dab) {
            const bool kept = !clipped.empty() && dab >= run && dab < runEnd;
            // The check goes one way only: the clipped walk may keep dabs that cannot reach the
            // surface, but may not drop one that can.
            ASSERT_TRUE(kept || !CanReach(*dab, clip))
                << Describe(start, end, brushSize, clip) << ": left out the dab at (" << dab->first
                << ", " << dab->second << ")";
        }
    }
}

// Keeps the pattern's bytes together with its size, so that RandomPattern can return one value and
// View() can build the PatternImage the draw calls take.
struct PatternBuffer {
    std::vector<std::uint8_t> bytes;
    int width = 0;
    int height = 0;
    PatternImage View() const { return {bytes, width, height}; }
};

// Makes a square pattern with four bytes per pixel, so a width of 5 gives 100 bytes.
PatternBuffer RandomPattern(engine::Random& random) {
    PatternBuffer pattern;
    pattern.width = random.Range(1, 9);
    pattern.height = pattern.width;
    pattern.bytes.resize(static_cast<std::size_t>(pattern.width * pattern.height * 4));
    for (auto& byte : pattern.bytes) {
        byte = testing::InterestingByte(random);
    }
    return pattern;
}

// Forces a share of the bytes to zero on top of whatever InterestingByte yields. A forced zero
// skips that call, so the number of draws depends on the values drawn.
std::vector<std::uint8_t> RandomBrushBytes(engine::Random& random, int width, int height) {
    std::vector<std::uint8_t> bytes(static_cast<std::size_t>(width * height * 4));
    for (auto& byte : bytes) {
        byte = random.Range(0, 4) == 0 ? 0 : testing::InterestingByte(random);
    }
    return bytes;
}

// Lines of circle, pattern and bitmap-brush dabs leave exactly the bytes of the literal walk, with
// the reach the painting engine gives each brush.
TEST(ClippedConnectingLine, PaintsTheSameBytesAsTheLiteralWalk) {
    engine::Random random(43);
    for (int iteration = 0; iteration < 600; ++iteration) {
        TestCanvas canvas(random.Range(1, 60), random.Range(1, 50));
        FillRandomly(canvas, random);
        // Copied after the random fill, so both walks start from the same bytes and any later
        // difference comes from the dabs.
        TestCanvas expected = canvas;
        // Sets the dab spacing for every kind; for the circle and pattern brushes it is also the
        // radius and the reach.
        const int brushSize = random.Range(-2, 24);
        const engine::Vec2 start{RandomEnd(random, canvas.width, 2000),
                                 RandomEnd(random, canvas.height, 2000)};
        const engine::Vec2 end{RandomEnd(random, canvas.width, 2000),
                               RandomEnd(random, canvas.height, 2000)};
        // An empty lock mask, passed with the flag off. It is declared outside the branches so
        // that it outlives all the settings that refer to it.
        const std::vector<std::uint8_t> noLock;
        const PatternBuffer pattern = RandomPattern(random);
        const int kind = random.Range(0, 3);
        if (kind == 0) {
            CircleBrushSettings settings;
            settings.radius = brushSize;
            settings.paintColor = RandomColor(random);
            settings.useAdditiveColors = random.Range(0, 2) == 0;
            settings.brushAlphaStrength = 0.5f;
            settings.canDrawOnBlack = random.Range(0, 2) == 0;
            settings.lock = {false, noLock};
            // The radius serves as the reach: with radius 5 on a canvas 40 wide, a centre at x =
            // 44 is 5 from the last column and must be kept, while one at 45 may be left out.
            WalkConnectingLine(start, end, brushSize, {canvas.width, canvas.height, brushSize},
                               [&](int x, int y) { DrawCircle(canvas.View(), settings, x, y); });
            literal::WalkConnectingLineLiteral(start, end, brushSize, [&](int x, int y) {
                literal::DrawCircleLiteral(expected.View(), settings, x, y);
            });
        } else if (kind == 1) {
            PatternCircleSettings settings;
            settings.radius = brushSize;
            settings.useAdditiveColors = random.Range(0, 2) == 0;
            settings.brushAlphaStrength = 0.75f;
            settings.canDrawOnBlack = random.Range(0, 2) == 0;
            settings.lock = {false, noLock};
            WalkConnectingLine(start, end, brushSize, {canvas.width, canvas.height, brushSize},
                               [&](int x, int y) {
                                   DrawPatternCircle(canvas.View(), settings, pattern.View(), x, y);
                               });
            literal::WalkConnectingLineLiteral(start, end, brushSize, [&](int x, int y) {
                literal::DrawPatternCircleLiteral(expected.View(), settings, pattern.View(), x, y);
            });
        } else {
            const int side = random.Range(1, 20);
            // Mostly square brushes, with an uneven one at times to catch width and height being
            // swapped.
            const int other = random.Range(0, 3) == 0 ? random.Range(1, 20) : side;
            const PreparedBrush brush(RandomBrushBytes(random, side, other), side, other);
            BitmapBrushSettings settings;
            settings.brushMode = static_cast<BrushProperties>(random.Range(0, 5));
            settings.paintColor = RandomColor(random);
            settings.clearColor = RandomColor(random);
            settings.useAdditiveColors = random.Range(0, 2) == 0;
            settings.useCustomBrushAlpha = random.Range(0, 2) == 0;
            settings.brushAlphaStrength = 0.5f;
            settings.canDrawOnBlack = random.Range(0, 2) == 0;
            settings.lock = {false, noLock};
            // Here the reach comes from the brush image and not from brushSize, which only sets
            // the spacing. LineClip has a single reach for both axes, so the longer side is used:
            // a 6 by 18 brush gives 18.
            WalkConnectingLine(
                start, end, brushSize, {canvas.width, canvas.height, std::max(side, other)},
                [&](int x, int y) {
                    DrawCustomBrush2(canvas.View(), settings, brush, pattern.View(), x, y);
                });
            // The literal draws from the image held by the same PreparedBrush, so both sides work
            // from one source.
            literal::WalkConnectingLineLiteral(start, end, brushSize, [&](int x, int y) {
                literal::DrawCustomBrush2Literal(expected.View(), settings, brush.Image(),
                                                 pattern.View(), x, y);
            });
        }
        ASSERT_EQ(canvas.bytes, expected.bytes)
            << "kind " << kind << " "
            << Describe(start, end, brushSize, {canvas.width, canvas.height, brushSize});
    }
}

// A line to a point far away walks only the points near the surface; the literal walk would take
// about 1e14 steps here.
TEST(ClippedConnectingLine, FarAwayEndsCostOnlyTheSurface) {
    struct Case {
        const char* name;
        engine::Vec2 start;
        engine::Vec2 end;
    };
    // Most of these coordinates lie outside the range of a 32-bit int, -3e9 included, so the walk
    // has to clip before it can count in ints. The last line passes far below the surface, yet the
    // largest brush size below still reaches it, which is why the test checks an upper bound and
    // not zero.
    const Case cases[] = {
        {"far along x", {10, 10}, {1e14f, 3}},
        {"far along both", {10, 10}, {1e12f, 1e12f}},
        {"from far to far across the surface", {-1e12f, -1e12f}, {1e12f, 1e12f}},
        {"far on the other side", {10, 10}, {-3e9f, 40}},
        {"both ends far and missing the surface", {-1e12f, 1e6f}, {1e12f, 2e6f}},
    };
    for (const Case& c : cases) {
        // A huge brush reaches far, but its dabs are spaced as far apart.
        for (int brushSize : {0, 1, 24, 1 << 30}) {
            long dabs = 0;
            WalkConnectingLine(c.start, c.end, brushSize, {64, 64, brushSize},
                               [&](int, int) { ++dabs; });
            // Dabs come once per period, over the 64 pixels of the surface plus brushSize + 2 on
            // either side. Size 24 gives a period of 13 and a limit of 116 / 13 + 1 = 9. For size
            // 1 << 30 the doubled margin no longer fits in 32 bits, hence the 64-bit arithmetic;
            // the limit there is 5.
            const std::int64_t period = (brushSize >> 1) + 1;
            EXPECT_LE(dabs, (64 + 2 * (std::int64_t{brushSize} + 2)) / period + 1)
                << c.name << " size " << brushSize;
        }
    }
}

// A NaN or infinite coordinate in either end must give no dabs at all. NaN compares false with
// everything, so a plain range check can let it through.
TEST(ClippedConnectingLine, BrokenEndsPaintNothing) {
    constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
    constexpr float kInf = std::numeric_limits<float>::infinity();
    const engine::Vec2 ends[] = {{kNaN, 5}, {5, kNaN}, {kInf, 5}, {5, -kInf}, {kNaN, kInf}};
    for (const engine::Vec2 broken : ends) {
        // Each broken end is tried as the start and as the finish, since the walk may treat the
        // two differently.
        for (const bool brokenFirst : {true, false}) {
            long dabs = 0;
            // This end lies on the surface, so a count of zero can only be due to the broken one.
            const engine::Vec2 fine{5, 5};
            WalkConnectingLine(brokenFirst ? broken : fine, brokenFirst ? fine : broken, 0,
                               {64, 64, 0}, [&](int, int) { ++dabs; });
            EXPECT_EQ(dabs, 0);
        }
    }
    long dabs = 0;
    // An ordinary short line over a surface of zero width. The height stays at 64, so one empty
    // dimension must be enough to stop the walk.
    WalkConnectingLine({1, 1}, {3, 3}, 0, {0, 64, 0}, [&](int, int) { ++dabs; });
    EXPECT_EQ(dabs, 0) << "an empty surface";
}

}  // namespace
}  // namespace paint::kernels
