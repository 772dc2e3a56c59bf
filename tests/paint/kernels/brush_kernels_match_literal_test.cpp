// Every brush kernel against its pixel-by-pixel transcription, byte for byte, on random input.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

#include "literal/paint/brushes_literal.hpp"
#include "paint/kernels/bitmap_brush.hpp"
#include "paint/kernels/brush_test_inputs.hpp"
#include "paint/kernels/circle_brush.hpp"
#include "paint/kernels/line_walk.hpp"
#include "paint/kernels/pattern_brush.hpp"

namespace paint::kernels {
namespace {

using testing::FillRandomly;
using testing::RandomColor;
using testing::RandomCoordinate;
using testing::RandomLockMask;
using testing::RandomStrength;
using testing::TestCanvas;

// Random canvas sizes, mostly small so that the many dabs stay cheap, now and then large.
TestCanvas RandomCanvas(engine::Random& random) {
    // About one canvas in eight is large, 150 to 300 by 100 to 200 pixels; the others go from 1 x
    // 1 up to 89 x 69. C++ leaves the order of the two draws open, so a seed may give other sizes
    // under another compiler. The comparisons don't mind, because kernel and literal form share
    // the canvas.
    if (random.Range(0, 8) == 0) {
        return TestCanvas(random.Range(150, 301), random.Range(100, 201));
    }
    return TestCanvas(random.Range(1, 90), random.Range(1, 70));
}

// One radius in eight lies between -3 and 2, to cover the negative ones that paint nothing and the
// smallest dabs. One in eight lies between 40 and 70, larger than many of the small canvases, and
// the rest between 0 and 29.
int RandomRadius(engine::Random& random) {
    switch (random.Range(0, 8)) {
        case 0:
            return random.Range(-3, 3);
        case 1:
            return random.Range(40, 71);
        default:
            return random.Range(0, 30);
    }
}

struct PatternBuffer {
    std::vector<std::uint8_t> bytes;
    int width = 0;
    int height = 0;
    // Passes the sizes on as stored, without checking them against the number of bytes. That is
    // how a pattern that is too short reaches the kernels.
    PatternImage View() const { return {bytes, width, height}; }
};

PatternBuffer RandomPattern(engine::Random& random) {
    PatternBuffer pattern;
    // About one in twelve stays 0 x 0 with no bytes, which both forms must treat alike.
    if (random.Range(0, 12) == 0) {
        return pattern;  // none read yet
    }
    pattern.width = random.Range(1, 20);
    // Two patterns in three are square; the others draw a height of their own, so that mixing up
    // width and height shows.
    pattern.height = random.Range(0, 3) == 0 ? random.Range(1, 20) : pattern.width;
    pattern.bytes.resize(static_cast<std::size_t>(pattern.width * pattern.height * 4));
    for (auto& byte : pattern.bytes) {
        byte = testing::InterestingByte(random);
    }
    // One byte is missing at the end: a 4 x 4 pattern has 63 bytes instead of 64. A kernel that
    // trusts the sizes would read past the end.
    if (random.Range(0, 12) == 0) {
        pattern.bytes.resize(pattern.bytes.size() - 1);  // shorter than its size says
    }
    return pattern;
}

// Brushes of odd, even and non-square sides: a soft disc, random alpha, or fully opaque.
std::vector<std::uint8_t> RandomBrushBytes(engine::Random& random, int width, int height) {
    std::vector<std::uint8_t> bytes(static_cast<std::size_t>(width * height * 4));
    const int shape = random.Range(0, 3);
    const float cx = static_cast<float>(width) / 2.0f;
    const float cy = static_cast<float>(height) / 2.0f;
    for (int i = 0; i < height; ++i) {
        for (int k = 0; k < width; ++k) {
            // Rows follow one another with 4 bytes a pixel. In a brush 5 wide, k = 2 and i = 1 is
            // pixel 7, at byte 28.
            std::uint8_t* b = bytes.data() + (k + i * width) * 4;
            b[0] = testing::InterestingByte(random);
            b[1] = testing::InterestingByte(random);
            b[2] = testing::InterestingByte(random);
            if (shape == 0) {
                // Measured from the pixel's centre, hence the 0.5, in units of half the brush
                // width. In a 4 x 4 brush, pixel (0, 0) gets about 1.06 and is clear, while (1, 1)
                // gets about 0.35 and alpha 164. The lower limit of 1 applies to brushes one pixel
                // wide.
                const float d = std::hypot(static_cast<float>(k) + 0.5f - cx,
                                           static_cast<float>(i) + 0.5f - cy) /
                                std::max(cx, 1.0f);
                // The test for 1 comes first because beyond the rim the product is negative, and
                // converting such a float to an unsigned byte is undefined.
                b[3] = d >= 1.0f ? 0 : static_cast<std::uint8_t>((1.0f - d) * 255.0f);
            } else if (shape == 1) {
                // At least about a third of the pixels are clear, scattered so that rows break
                // into several runs.
                b[3] = random.Range(0, 3) == 0 ? 0 : testing::InterestingByte(random);
            } else {
                b[3] = 255;
            }
        }
    }
    return bytes;
}

std::string Describe(const char* what, int iteration, int width, int height, int x, int y) {
    return std::string(what) + " #" + std::to_string(iteration) + " canvas " +
           std::to_string(width) + "x" + std::to_string(height) + " at (" + std::to_string(x) +
           ", " + std::to_string(y) + ")";
}

TEST(BrushKernelsMatchLiteral, CircleDabs) {
    // A fixed seed, so the iteration number in a failure message leads back to the same input on
    // the next run of the same build.
    engine::Random random(11);
    for (int iteration = 0; iteration < 400; ++iteration) {
        TestCanvas canvas = RandomCanvas(random);
        FillRandomly(canvas, random);
        // One lock byte for a pixel is asked for, hence the division by 4. The settings hold a
        // view of these bytes and not a copy, so the vector must live as long as they do.
        const std::vector<std::uint8_t> lockMask = RandomLockMask(random, canvas.bytes.size() / 4);
        CircleBrushSettings settings;
        settings.radius = RandomRadius(random);
        settings.paintColor = RandomColor(random);
        settings.useAdditiveColors = random.Range(0, 2) == 0;
        settings.brushAlphaStrength = RandomStrength(random);
        settings.canDrawOnBlack = random.Range(0, 2) == 0;
        settings.lock = {random.Range(0, 3) == 0, lockMask};
        // Copied after the random fill, so both forms start from the same bytes.
        TestCanvas expected = canvas;
        for (int dab = 0; dab < 3; ++dab) {
            // The margin grows with the radius, so centres off the canvas can still reach it. For
            // the smallest radius, -3, it is 2 and thus still positive.
            const int x = RandomCoordinate(random, canvas.width, settings.radius + 5);
            const int y = RandomCoordinate(random, canvas.height, settings.radius + 5);
            DrawCircle(canvas.View(), settings, x, y);
            literal::DrawCircleLiteral(expected.View(), settings, x, y);
            // Compared after each dab and not once at the end, so a failure names the first dab
            // that differs. The second and third dabs also paint over what earlier ones left.
            ASSERT_EQ(canvas.bytes, expected.bytes)
                << Describe("circle", iteration, canvas.width, canvas.height, x, y) << " radius "
                << settings.radius << " additive " << settings.useAdditiveColors;
        }
    }
}

TEST(BrushKernelsMatchLiteral, PatternCircleDabsAndPoints) {
    engine::Random random(23);
    for (int iteration = 0; iteration < 400; ++iteration) {
        TestCanvas canvas = RandomCanvas(random);
        FillRandomly(canvas, random);
        const std::vector<std::uint8_t> lockMask = RandomLockMask(random, canvas.bytes.size() / 4);
        // May be empty or one byte short, so the comparison also covers how both forms treat an
        // unusable pattern.
        const PatternBuffer pattern = RandomPattern(random);
        PatternCircleSettings settings;
        settings.radius = RandomRadius(random);
        settings.useAdditiveColors = random.Range(0, 2) == 0;
        settings.brushAlphaStrength = RandomStrength(random);
        settings.canDrawOnBlack = random.Range(0, 2) == 0;
        settings.lock = {random.Range(0, 3) == 0, lockMask};
        TestCanvas expected = canvas;
        for (int dab = 0; dab < 3; ++dab) {
            const int x = RandomCoordinate(random, canvas.width, settings.radius + 5);
            const int y = RandomCoordinate(random, canvas.height, settings.radius + 5);
            DrawPatternCircle(canvas.View(), settings, pattern.View(), x, y);
            literal::DrawPatternCircleLiteral(expected.View(), settings, pattern.View(), x, y);
            ASSERT_EQ(canvas.bytes, expected.bytes)
                << Describe("pattern circle", iteration, canvas.width, canvas.height, x, y)
                << " radius " << settings.radius << " pattern " << pattern.width << "x"
                << pattern.height;

            // The five values 0 to 4 are drawn. The point goes to the centre of the circle just
            // compared, so both canvases are equal again before it and a difference here belongs
            // to the point.
            const auto mode = static_cast<BrushProperties>(random.Range(0, 5));
            const engine::Rgba8 color = RandomColor(random);
            DrawPointAt(canvas.View(), mode, color, pattern.View(), x, y);
            literal::DrawPointAtLiteral(expected.View(), mode, color, pattern.View(), x, y);
            ASSERT_EQ(canvas.bytes, expected.bytes)
                << Describe("point", iteration, canvas.width, canvas.height, x, y);
        }
    }
}

// Pattern blends on wide canvases: patterns up to 70 pixels a side (wider than tall as well, so
// that the lookup wraps within a row), dabs wider than 512 columns, and strengths that make the
// weight infinite or NaN.
TEST(BrushKernelsMatchLiteral, PatternBlendsWideDabsLargePatterns) {
    engine::Random random(41);
    // 1e-40 lies below the smallest normal float, and 1 divided by it overflows to infinity. The
    // last two entries are ordinary finite strengths.
    const float strengths[] = {std::numeric_limits<float>::infinity(),
                               -std::numeric_limits<float>::infinity(),
                               std::numeric_limits<float>::quiet_NaN(),
                               1e-40f,
                               255.0f,
                               0.75f};
    for (int iteration = 0; iteration < 60; ++iteration) {
        TestCanvas canvas(random.Range(300, 1400), random.Range(4, 40));
        FillRandomly(canvas, random);
        const std::vector<std::uint8_t> lockMask = RandomLockMask(random, canvas.bytes.size() / 4);
        PatternBuffer pattern;
        pattern.width = random.Range(1, 71);
        pattern.height = random.Range(0, 2) == 0 ? pattern.width : random.Range(1, 71);
        pattern.bytes.resize(static_cast<std::size_t>(pattern.width * pattern.height * 4));
        for (auto& byte : pattern.bytes) {
            byte = testing::InterestingByte(random);
        }
        PatternCircleSettings settings;
        // One radius in three is 257 or more, which makes the dab at least 514 columns across and
        // so passes the 512 that the wide case needs. The canvas is 300 to 1399 wide, so such a
        // row is sometimes cut off and sometimes fits.
        settings.radius = random.Range(0, 3) == 0 ? random.Range(257, 700) : random.Range(1, 60);
        // Set in every iteration, unlike in the test above, because copied pixels would never use
        // the strengths chosen here.
        settings.useAdditiveColors = true;
        // Half of the strengths come from the list. The bound 6 is its length and must change with
        // it.
        settings.brushAlphaStrength =
            random.Range(0, 2) == 0 ? strengths[random.Range(0, 6)] : RandomStrength(random);
        settings.canDrawOnBlack = true;
        settings.lock = {random.Range(0, 3) == 0, lockMask};
        TestCanvas expected = canvas;
        for (int dab = 0; dab < 3; ++dab) {
            const int x = RandomCoordinate(random, canvas.width, settings.radius + 5);
            // The margin leaves out the radius on purpose. The canvas is at most 39 rows high, so
            // with a margin of up to 704 most dabs would miss it or show just a narrow slice.
            const int y = RandomCoordinate(random, canvas.height, 5);
            DrawPatternCircle(canvas.View(), settings, pattern.View(), x, y);
            literal::DrawPatternCircleLiteral(expected.View(), settings, pattern.View(), x, y);
            ASSERT_EQ(canvas.bytes, expected.bytes)
                << Describe("pattern blend", iteration, canvas.width, canvas.height, x, y)
                << " radius " << settings.radius << " pattern " << pattern.width << "x"
                << pattern.height << " strength " << settings.brushAlphaStrength;
        }
    }
}

TEST(BrushKernelsMatchLiteral, BitmapBrushStamps) {
    engine::Random random(37);
    for (int iteration = 0; iteration < 500; ++iteration) {
        TestCanvas canvas = RandomCanvas(random);
        FillRandomly(canvas, random);
        const std::vector<std::uint8_t> lockMask = RandomLockMask(random, canvas.bytes.size() / 4);
        const PatternBuffer pattern = RandomPattern(random);
        const int brushWidth = random.Range(1, 40);
        const int brushHeight = random.Range(0, 3) == 0 ? random.Range(1, 40) : brushWidth;
        // Prepared once for all three stamps. The kernel takes the prepared brush and the literal
        // form takes its image, so both work from one source.
        const PreparedBrush brush(RandomBrushBytes(random, brushWidth, brushHeight), brushWidth,
                                  brushHeight);
        BitmapBrushSettings settings;
        // Mode, blending, brush alpha, black test and lock are drawn independently, so
        // combinations that the engine may rarely use are compared too.
        settings.brushMode = static_cast<BrushProperties>(random.Range(0, 5));
        settings.paintColor = RandomColor(random);
        settings.clearColor = RandomColor(random);
        settings.useAdditiveColors = random.Range(0, 2) == 0;
        settings.useCustomBrushAlpha = random.Range(0, 2) == 0;
        settings.brushAlphaStrength = RandomStrength(random);
        settings.canDrawOnBlack = random.Range(0, 2) == 0;
        settings.lock = {random.Range(0, 3) == 0, lockMask};
        TestCanvas expected = canvas;
        for (int stamp = 0; stamp < 3; ++stamp) {
            // The sum of both sides is more than the brush reaches along either axis, so stamps
            // can cross an edge or miss the canvas entirely.
            const int margin = brushWidth + brushHeight;
            const int x = RandomCoordinate(random, canvas.width, margin);
            const int y = RandomCoordinate(random, canvas.height, margin);
            DrawCustomBrush2(canvas.View(), settings, brush, pattern.View(), x, y);
            literal::DrawCustomBrush2Literal(expected.View(), settings, brush.Image(),
                                             pattern.View(), x, y);
            ASSERT_EQ(canvas.bytes, expected.bytes)
                << Describe("stamp", iteration, canvas.width, canvas.height, x, y) << " brush "
                << brushWidth << "x" << brushHeight << " mode "
                << static_cast<int>(settings.brushMode) << " additive "
                << settings.useAdditiveColors << " pattern " << pattern.width << "x"
                << pattern.height;
        }
    }
}

// Settings for a line of bitmap dabs: mostly one colour copied (the merged path), else any
// mode, blended or not, with the black test and the lock now and then.
BitmapBrushSettings RandomLineSettings(engine::Random& random,
                                       std::span<const std::uint8_t> lockMask) {
    BitmapBrushSettings settings;
    // True three times in four. It then fixes blending off, the black test off and the lock off,
    // which together with the mode make up the one-colour copy. Changing one of these lines alone
    // would send fewer lines down the merged path, and the tests would still pass.
    const bool oneColour = random.Range(0, 4) != 0;
    // Overall about 9 lines in 16 use Default and 3 in 16 use Clear by this choice; the remaining
    // quarter may get any of the five modes.
    settings.brushMode =
        oneColour ? (random.Range(0, 4) == 0 ? BrushProperties::Clear : BrushProperties::Default)
                  : static_cast<BrushProperties>(random.Range(0, 5));
    settings.paintColor = RandomColor(random);
    settings.clearColor = RandomColor(random);
    // For a one-colour line the second half is not evaluated, so no number is drawn. Swapping the
    // two halves would shift the rest of the random sequence.
    settings.useAdditiveColors = !oneColour && random.Range(0, 2) == 0;
    // Left random for one-colour lines too, so the merged path is compared with this flag both on
    // and off.
    settings.useCustomBrushAlpha = random.Range(0, 2) == 0;
    settings.brushAlphaStrength = RandomStrength(random);
    settings.canDrawOnBlack = oneColour || random.Range(0, 2) == 0;
    settings.lock = {!oneColour && random.Range(0, 3) == 0, lockMask};
    return settings;
}

// The dabs of a connecting line at once, often of one colour (merged), against each stamped in
// turn by the literal form: overlapping, off the canvas, with every other setting now and then.
TEST(BrushKernelsMatchLiteral, LinesOfBitmapBrushDabs) {
    engine::Random random(53);
    // Working space shared by all iterations. Runs left from an earlier brush or canvas must not
    // show in a later result, and reuse is what checks that.
    std::vector<OpaqueRun> runs;
    for (int iteration = 0; iteration < 400; ++iteration) {
        TestCanvas canvas = RandomCanvas(random);
        FillRandomly(canvas, random);
        const std::vector<std::uint8_t> lockMask = RandomLockMask(random, canvas.bytes.size() / 4);
        const PatternBuffer pattern = RandomPattern(random);
        const int brushWidth = random.Range(1, 40);
        const int brushHeight = random.Range(0, 3) == 0 ? random.Range(1, 40) : brushWidth;
        const PreparedBrush brush(RandomBrushBytes(random, brushWidth, brushHeight), brushWidth,
                                  brushHeight);
        const BitmapBrushSettings settings = RandomLineSettings(random, lockMask);
        std::vector<DabPosition> dabs;
        const int margin = brushWidth + brushHeight;
        int x = RandomCoordinate(random, canvas.width, margin);
        int y = RandomCoordinate(random, canvas.height, margin);
        // One to eight dabs; the count is drawn once, before the first pass. Having at least one
        // is what lets the message below read the first position without a test.
        for (int dab = random.Range(1, 9); dab > 0; --dab) {
            dabs.push_back({x, y});
            // A step is at most one brush width either way, from -10 to 10 for a brush 10 wide.
            // Neighbours along this axis therefore overlap or just touch, which gives the merging
            // something to join.
            x += random.Range(-brushWidth, brushWidth + 1);
            y += random.Range(-brushHeight, brushHeight + 1);
        }
        TestCanvas expected = canvas;
        DrawCustomBrush2Dabs(canvas.View(), settings, brush, pattern.View(), dabs, runs);
        // Stamped in list order, because with blending or the black test a dab depends on the
        // pixels that the earlier ones left.
        for (const DabPosition dab : dabs) {
            literal::DrawCustomBrush2Literal(expected.View(), settings, brush.Image(),
                                             pattern.View(), dab.x, dab.y);
        }
        ASSERT_EQ(canvas.bytes, expected.bytes)
            << Describe("line", iteration, canvas.width, canvas.height, dabs[0].x, dabs[0].y)
            << " of " << dabs.size() << " dabs, brush " << brushWidth << "x" << brushHeight
            << " mode " << static_cast<int>(settings.brushMode) << " additive "
            << settings.useAdditiveColors;
    }
}

// Brushes of the shapes the many-dab path tells apart: a soft disc with transparent rows and
// columns at its rim (one run a row), a ring (two runs on its middle rows), random holes (many
// runs a row), and fully opaque; of odd, even and non-square sides down to 1 x 1.
PreparedBrush ShapedBrush(engine::Random& random, int width, int height) {
    // Supplies the colours; its alpha values are all overwritten below.
    std::vector<std::uint8_t> bytes = RandomBrushBytes(random, width, height);
    const int shape = random.Range(0, 4);
    const float cx = static_cast<float>(width) / 2.0f;
    const float cy = static_cast<float>(height) / 2.0f;
    // The factor 0.8 clears whole rows and columns at the rim. In a 10 x 10 brush the rim is then
    // 4, and the nearest pixel of row 0 lies about 4.53 from the centre, so that row is empty.
    // With factor 1 the rim is 5 and the row keeps some pixels.
    const float rim = std::max(cx, cy) * (random.Range(0, 2) == 0 ? 0.8f : 1.0f);
    for (int i = 0; i < height; ++i) {
        for (int k = 0; k < width; ++k) {
            std::uint8_t& alpha = bytes[static_cast<std::size_t>((k + i * width) * 4 + 3)];
            const float d =
                std::hypot(static_cast<float>(k) + 0.5f - cx, static_cast<float>(i) + 0.5f - cy) /
                std::max(rim, 0.5f);
            if (shape == 0) {
                // The added 1 keeps pixels inside the disc from being cut down to alpha 0: at d =
                // 0.999 the result is 1, at the centre 255. Without it, the outer pixels of a row
                // could turn clear.
                alpha = d >= 1.0f ? 0 : static_cast<std::uint8_t>(1 + (1.0f - d) * 254.0f);
            } else if (shape == 1) {
                // Keeps the pixels between half the rim and the rim. In a 10 x 10 brush with rim
                // 5, row 5 is opaque at columns 0 to 2 and 7 to 9. A 1 x 1 brush has d = 0 and
                // comes out fully clear, which covers a brush with no runs at all.
                alpha = d >= 1.0f || d < 0.5f ? 0 : 255;
            } else if (shape == 2) {
                alpha = random.Range(0, 3) == 0 ? 0 : 200;
            } else {
                alpha = 255;
            }
        }
    }
    return PreparedBrush(std::move(bytes), width, height);
}

// Where a line starts: near one of the four edges or corners of the canvas, or anywhere on it.
DabPosition LineStart(engine::Random& random, const TestCanvas& canvas, int margin) {
    DabPosition start{random.Range(-margin, canvas.width + margin),
                      random.Range(-margin, canvas.height + margin)};
    // Drawn even if the choice below doesn't use it. The offset reaches equally far to both sides
    // of an edge, so a line may start inside or outside.
    const int near = random.Range(-margin, margin + 1);
    switch (random.Range(0, 6)) {
        case 0:
            start.x = near;
            break;
        case 1:
            // Counted from the last column: with a width of 90 and a margin of 10, x lies between
            // 79 and 99.
            start.x = canvas.width - 1 + near;
            break;
        case 2:
            start.y = near;
            break;
        case 3:
            start.y = canvas.height - 1 + near;
            break;
        case 4:
            // The corner at column 0 and the last row. The second offset is drawn separately, so
            // starts spread over a square around the corner instead of along a diagonal.
            start = {near, canvas.height - 1 + random.Range(-margin, margin + 1)};
            break;
        default:
            break;
    }
    return start;
}

// Dabs as the stroke input makes them: a connecting line walked every (h + 1) points, of about
// `count` dabs in any direction; or, now and then, dabs scattered anywhere.
std::vector<DabPosition> RandomDabSet(engine::Random& random, const TestCanvas& canvas,
                                      int brushSide, int count) {
    std::vector<DabPosition> dabs;
    const int margin = brushSide + 4;
    // One set in eight has no line behind it, so the many-dab path can't rely on neighbouring dabs
    // being close or in a steady direction.
    if (random.Range(0, 8) == 0) {
        for (int n = 0; n < count; ++n) {
            dabs.push_back(LineStart(random, canvas, margin));
        }
        return dabs;
    }
    // At most twice the brush side plus 1, so half of it is at most the side itself. Dabs are then
    // 1 to side + 1 points apart along the line, from almost covering each other to leaving a
    // small gap.
    const int lineBrushSize = random.Range(0, 2 * brushSide + 2);
    // Length of the longer axis. For 10 dabs and a line brush size of 7, h is 3 and a dab falls on
    // every 4th point, so 40 steps give about 10 dabs.
    const int steps = count * ((lineBrushSize >> 1) + 1);
    // Never longer than `along`, so `along` alone decides how many points the walk has, whatever
    // the slope.
    const int across = random.Range(-steps, steps + 1);
    const int along = random.Range(0, 2) == 0 ? steps : -steps;
    const bool mostlyAcross = random.Range(0, 2) == 0;
    const DabPosition start = LineStart(random, canvas, margin);
    const DabPosition end{start.x + (mostlyAcross ? along : across),
                          start.y + (mostlyAcross ? across : along)};
    // The positions come from the engine's own walk, so they are spaced as in a real stroke. A
    // mistake in that walk would not fail here, as both forms get the same list.
    WalkConnectingLine({static_cast<float>(start.x), static_cast<float>(start.y)},
                       {static_cast<float>(end.x), static_cast<float>(end.y)}, lineBrushSize,
                       [&](int x, int y) {
                           dabs.push_back({x, y});
                       });
    return dabs;
}

// Random dab sets against each dab stamped in turn by the literal form: lines of 2 to 40 dabs
// (and some of well over a hundred) across every edge of the canvas, brushes with holes and of
// every size, one colour copied (the merged path) and every other setting (stamped dab by dab).
TEST(BrushKernelsMatchLiteral, RandomSetsOfBitmapBrushDabs) {
    engine::Random random(61);
    std::vector<OpaqueRun> runs;  // kept across calls, as the engine keeps it
    for (int iteration = 0; iteration < 700; ++iteration) {
        TestCanvas canvas = RandomCanvas(random);
        FillRandomly(canvas, random);
        const std::vector<std::uint8_t> lockMask = RandomLockMask(random, canvas.bytes.size() / 4);
        const PatternBuffer pattern = RandomPattern(random);
        // Width 1 gets an extra share of about one in six, since a single column is an edge case
        // that an even draw from 1 to 47 would seldom give.
        const int brushWidth = random.Range(0, 6) == 0 ? 1 : random.Range(1, 48);
        const int brushHeight = random.Range(0, 4) == 0 ? random.Range(1, 48) : brushWidth;
        const PreparedBrush brush = ShapedBrush(random, brushWidth, brushHeight);
        const BitmapBrushSettings settings = RandomLineSettings(random, lockMask);
        // Nine sets in ten have about 2 to 40 dabs, the others about 60 to 159. For a line the
        // number is a target, and the walk decides the exact count.
        const int count = random.Range(0, 10) == 0 ? random.Range(60, 160) : random.Range(2, 41);
        // The longer side sets the margin and the spacing, so a narrow but tall brush also gets
        // starts far enough outside the canvas.
        const std::vector<DabPosition> dabs =
            RandomDabSet(random, canvas, std::max(brushWidth, brushHeight), count);

        TestCanvas expected = canvas;
        DrawCustomBrush2Dabs(canvas.View(), settings, brush, pattern.View(), dabs, runs);
        for (const DabPosition dab : dabs) {
            literal::DrawCustomBrush2Literal(expected.View(), settings, brush.Image(),
                                             pattern.View(), dab.x, dab.y);
        }
        ASSERT_EQ(canvas.bytes, expected.bytes)
            << "set #" << iteration << " canvas " << canvas.width << "x" << canvas.height << " of "
            << dabs.size() << " dabs from (" << (dabs.empty() ? 0 : dabs[0].x) << ", "
            << (dabs.empty() ? 0 : dabs[0].y) << "), brush " << brushWidth << "x" << brushHeight
            << " mode " << static_cast<int>(settings.brushMode) << " additive "
            << settings.useAdditiveColors;
    }
}

// Positions far outside the canvas and extreme radii must neither overflow nor paint.
TEST(BrushKernelsMatchLiteral, ExtremePositionsPaintNothing) {
    TestCanvas canvas(16, 12);
    const TestCanvas untouched = canvas;
    std::vector<std::uint8_t> patternBytes(4 * 4 * 4, 9);
    const PatternImage pattern{patternBytes, 4, 4};
    // Alpha is 200 in every pixel, so the brush has no holes that could hide a stamp landing on
    // the canvas by mistake.
    const PreparedBrush brush(std::vector<std::uint8_t>(8 * 8 * 4, 200), 8, 8);
    constexpr int kMin = std::numeric_limits<int>::min();
    constexpr int kMax = std::numeric_limits<int>::max();
    // Adding or subtracting a radius at these limits leaves the range of int, and a wrapped value
    // could land on the canvas. In the last three pairs one coordinate is valid, so a guard has to
    // look at both.
    const int positions[][2] = {{kMin, kMin}, {kMax, kMax}, {kMin, 5}, {5, kMax}, {kMax, 0}};
    for (const auto& position : positions) {
        CircleBrushSettings circle;
        circle.radius = 30;
        DrawCircle(canvas.View(), circle, position[0], position[1]);
        PatternCircleSettings patternCircle;
        DrawPatternCircle(canvas.View(), patternCircle, pattern, position[0], position[1]);
        DrawCustomBrush2(canvas.View(), BitmapBrushSettings{}, brush, pattern, position[0],
                         position[1]);
    }
    EXPECT_EQ(canvas.bytes, untouched.bytes);

    // A huge radius covers the canvas in a handful of rows, without walking the whole square.
    CircleBrushSettings huge;
    huge.radius = kMax;
    // With blending off the colour is copied unchanged, which is what lets the count below look
    // for exactly paintColor.
    huge.useAdditiveColors = false;
    EXPECT_EQ(DrawCircle(canvas.View(), huge, 3, 3), DabStatus::Done);
    // All 192 pixels lie within the radius. The square of that radius needs 62 bits, so distances
    // worked out in 32-bit int would overflow and miss pixels.
    EXPECT_EQ(canvas.CountOf(huge.paintColor), 16 * 12);
}

}  // namespace
}  // namespace paint::kernels
