// The cases the painting rules single out, and the mended faults, on small canvases.
#include <gtest/gtest.h>

#include <vector>

#include "paint/kernels/bitmap_brush.hpp"
#include "paint/kernels/brush_test_inputs.hpp"
#include "paint/kernels/circle_brush.hpp"
#include "paint/kernels/pattern_brush.hpp"
#include "paint/kernels/point_at_byte.hpp"
#include "paint/kernels/threshold.hpp"

namespace paint::kernels {
namespace {

using engine::Rgba8;
using testing::TestCanvas;

constexpr Rgba8 kWhite{255, 255, 255, 255};
constexpr Rgba8 kRed{255, 0, 0, 255};
constexpr Rgba8 kOutline{0, 0, 0, 255};

// Copy mode writes the paint colour unchanged, so the tests can find painted pixels by comparing
// with kRed exactly; a blend would leave in-between colours.
CircleBrushSettings CopyCircle(int radius) {
    CircleBrushSettings settings;
    settings.radius = radius;
    settings.paintColor = kRed;
    settings.useAdditiveColors = false;
    return settings;
}

// The set of painted pixels as (x, y) pairs.
std::vector<std::pair<int, int>> PaintedPixels(const TestCanvas& canvas, Rgba8 color) {
    std::vector<std::pair<int, int>> painted;
    for (int y = 0; y < canvas.height; ++y) {
        for (int x = 0; x < canvas.width; ++x) {
            if (canvas.At(x, y) == color) {
                painted.emplace_back(x, y);
            }
        }
    }
    return painted;
}

// Both corners are inclusive. The order is row by row, the same as in PaintedPixels, because the
// two lists are compared as vectors, element by element.
std::vector<std::pair<int, int>> Block(int x0, int y0, int x1, int y1) {
    std::vector<std::pair<int, int>> block;
    for (int y = y0; y <= y1; ++y) {
        for (int x = x0; x <= x1; ++x) {
            block.emplace_back(x, y);
        }
    }
    return block;
}

TEST(CircleBrushRules, DiscShapeAndClipping) {
    struct Case {
        const char* name;
        int radius;
        int x;
        int y;
        int expectedCount;
    };
    // Counts on a 20 x 20 canvas: radius 3 has five rows of 5 = 25 pixels inside
    // dx^2 + dy^2 < 9; the corner keeps the quarter with dx, dy >= 0 (3 rows of 3 = 9).
    const Case cases[] = {
        {"radius 0 paints nothing", 0, 10, 10, 0},
        {"radius 1 is one pixel", 1, 10, 10, 1},
        {"radius 2 is the 3x3 block", 2, 10, 10, 9},
        {"radius 3 full disc", 3, 10, 10, 25},
        {"radius 3 at the corner", 3, 0, 0, 9},
        {"negative radius paints nothing", -4, 10, 10, 0},
        {"centre far off the canvas", 3, -10, 5, 0},
    };
    // Each case gets a fresh canvas, so the counts do not add up across cases.
    for (const Case& c : cases) {
        TestCanvas canvas(20, 20);
        DrawCircle(canvas.View(), CopyCircle(c.radius), c.x, c.y);
        EXPECT_EQ(canvas.CountOf(kRed), c.expectedCount) << c.name;
    }

    // The count alone does not fix the shape. With radius 2 the rule dx^2 + dy^2 < 4 admits (1, 1)
    // with 2 but not (2, 0) with 4, which leaves exactly columns and rows 9 to 11.
    TestCanvas three(20, 20);
    DrawCircle(three.View(), CopyCircle(2), 10, 10);
    EXPECT_EQ(PaintedPixels(three, kRed), Block(9, 9, 11, 11));

    // A disc at the left edge never wraps onto the last column of the row below or above.
    TestCanvas edge(8, 8);
    // The disc reaches columns -2 to 2. Unclipped, column -1 of row 4 would be pixel index 4 * 8 -
    // 1 = 31, which is (7, 3), so column 7 is where a wrap would show.
    DrawCircle(edge.View(), CopyCircle(3), 0, 4);
    for (int y = 0; y < 8; ++y) {
        EXPECT_EQ(edge.At(7, y), kWhite) << "row " << y;
    }
    // A negative radius is also reported through the status, so a caller can tell it from a dab
    // that merely missed the canvas.
    EXPECT_EQ(DrawCircle(edge.View(), CopyCircle(-1), 4, 4), DabStatus::NegativeRadius);
}

// With canDrawOnBlack off, the circle brush decides once per dab from its centre pixel. The bitmap
// brush decides per pixel instead, as BlackAndLockTestedPerPixel checks.
TEST(CircleBrushRules, BlackGuardTestsOnlyTheCentre) {
    CircleBrushSettings settings = CopyCircle(3);
    settings.canDrawOnBlack = false;

    TestCanvas opaqueBlackCentre(12, 12);
    opaqueBlackCentre.Set(6, 6, kOutline);
    DrawCircle(opaqueBlackCentre.View(), settings, 6, 6);
    EXPECT_EQ(opaqueBlackCentre.CountOf(kRed), 0);

    // Black with alpha 0 does not count as an outline, so the whole disc of 25 pixels is painted,
    // centre included.
    TestCanvas transparentBlackCentre(12, 12);
    transparentBlackCentre.Set(6, 6, {0, 0, 0, 0});
    DrawCircle(transparentBlackCentre.View(), settings, 6, 6);
    EXPECT_EQ(transparentBlackCentre.CountOf(kRed), 25);

    // Black pixels under a disc whose centre is not black are painted over.
    TestCanvas blackBeside(12, 12);
    blackBeside.Set(7, 6, kOutline);
    DrawCircle(blackBeside.View(), settings, 6, 6);
    EXPECT_EQ(blackBeside.At(7, 6), kRed);

    // A centre one past the last column (texture coordinate 1) has no pixel to protect: the
    // clipped disc is painted, even though the byte after the row is an outline pixel.
    TestCanvas pastTheEdge(12, 12);
    pastTheEdge.Set(0, 7, kOutline);
    // The centre (12, 6) has linear index 12 + 6 * 12 = 84, the same as pixel (0, 7). A guard that
    // looked only at the index would read the outline there and drop the dab. Columns 10 and 11
    // are the part of the disc left on the canvas.
    DrawCircle(pastTheEdge.View(), settings, 12, 6);
    EXPECT_EQ(pastTheEdge.At(11, 6), kRed);
    EXPECT_EQ(pastTheEdge.At(0, 7), kOutline);
}

// The lock mask has four bytes per pixel like the canvas, but only the first one decides whether
// the pixel may be painted.
TEST(CircleBrushRules, LockReadsByteZeroOfEachPixel) {
    TestCanvas canvas(10, 10);
    std::vector<std::uint8_t> mask(10 * 10 * 4, 0);
    // Returns a reference, so the same lambda can be used to set a lock byte.
    const auto lockByte = [&](int x, int y) -> std::uint8_t& { return mask[(x + y * 10) * 4]; };
    lockByte(5, 5) = 1;
    lockByte(6, 5) = 2;              // only exactly 1 unlocks
    mask[(4 + 5 * 10) * 4 + 1] = 1;  // bytes 1..3 are not read
    mask[(4 + 5 * 10) * 4 + 2] = 1;
    mask[(4 + 5 * 10) * 4 + 3] = 1;
    CircleBrushSettings settings = CopyCircle(3);
    settings.lock = {true, mask};
    DrawCircle(canvas.View(), settings, 5, 5);
    // All 25 pixels of the disc lie on the canvas, so the lock alone reduces the result to the
    // single pixel whose first byte is 1.
    EXPECT_EQ(PaintedPixels(canvas, kRed), (std::vector<std::pair<int, int>>{{5, 5}}));

    // The lock on with a mask shorter than the canvas (or none at all) locks out what it misses.
    lockByte(5, 9) = 1;
    // The copy stops at byte 380 of 400, just before the four bytes of pixel (5, 9), which is
    // unlocked in the full mask.
    std::vector<std::uint8_t> shortMask(mask.begin(), mask.begin() + (5 + 9 * 10) * 4);
    TestCanvas shortened(10, 10);
    settings.lock = {true, shortMask};
    // Radius 3 around (5, 8) covers (5, 9) but not (5, 5), three rows up, since 9 < 9 is false.
    // The only unlocked pixel in reach is therefore the one the short mask lacks.
    DrawCircle(shortened.View(), settings, 5, 8);
    EXPECT_EQ(shortened.CountOf(kRed), 0);
    // The dab returns to (5, 5), which the full mask unlocks, so an empty mask with the lock on
    // must block it.
    settings.lock = {true, {}};
    DrawCircle(shortened.View(), settings, 5, 5);
    EXPECT_EQ(shortened.CountOf(kRed), 0);
}

// The blend weight is strength times paint alpha / 255. Each channel moves from the canvas value
// towards the paint by that share, and the fraction is cut off.
TEST(CircleBrushRules, AdditiveBlend) {
    CircleBrushSettings settings;
    settings.radius = 1;
    settings.paintColor = {0, 0, 255, 255};
    settings.useAdditiveColors = true;
    settings.brushAlphaStrength = 0.5f;

    TestCanvas canvas(3, 3);
    DrawCircle(canvas.View(), settings, 1, 1);
    EXPECT_EQ(canvas.At(1, 1), (Rgba8{127, 127, 255, 255}));  // 127.5 truncates
    // The second dab starts from the stored 127, not from 127.5: 127 * 0.5 = 63.5, which truncates
    // to 63. The loss from truncation therefore builds up with repeated dabs.
    DrawCircle(canvas.View(), settings, 1, 1);
    EXPECT_EQ(canvas.At(1, 1), (Rgba8{63, 63, 255, 255}));  // blends again

    struct Case {
        const char* name;
        Rgba8 paint;
        float strength;
        Rgba8 expected;
    };
    // The last row multiplies infinity by a zero alpha, which is NaN in IEEE arithmetic; the pixel
    // must still come out unchanged. The other rows pin both ends of the clamp to 0..1.
    const Case cases[] = {
        {"alpha 0 changes nothing", {0, 0, 0, 0}, 0.5f, {200, 100, 50, 255}},
        {"strength 0 changes nothing", {0, 0, 0, 255}, 0.0f, {200, 100, 50, 255}},
        {"strength above 1 clamps to a copy", {10, 20, 30, 255}, 3.0f, {10, 20, 30, 255}},
        {"negative strength clamps to 0", {10, 20, 30, 255}, -1.0f, {200, 100, 50, 255}},
        {"infinite strength times alpha 0", {10, 20, 30, 0}, 1.0f / 0.0f, {200, 100, 50, 255}},
    };
    for (const Case& c : cases) {
        // Radius 1 and additive mode carry over from the settings above, so each dab touches just
        // this one pixel.
        TestCanvas pixel(1, 1, {200, 100, 50, 255});
        settings.paintColor = c.paint;
        settings.brushAlphaStrength = c.strength;
        DrawCircle(pixel.View(), settings, 0, 0);
        EXPECT_EQ(pixel.At(0, 0), c.expected) << c.name;
    }

    // A copy does not depend on what was there before, so a second dab must leave every byte as it
    // is, unlike the blend above.
    TestCanvas plain(5, 5);
    DrawCircle(plain.View(), CopyCircle(2), 2, 2);
    const TestCanvas once = plain;
    DrawCircle(plain.View(), CopyCircle(2), 2, 2);
    EXPECT_EQ(plain.bytes, once.bytes);
}

// Each kernel checks its buffers before it writes and names the first unusable one in its status.
// The canvas, the brush and the pattern are broken in turn while the other inputs stay valid, so
// each status has a single cause.
TEST(BrushKernelInputs, UnusableBuffersPaintNothing) {
    std::vector<std::uint8_t> empty;
    const CanvasView noCanvas{empty, 0, 0};
    // A 4 x 4 canvas needs 64 bytes and this one has 63. One missing byte makes the whole canvas
    // invalid, not just its last pixel.
    std::vector<std::uint8_t> tooShortBytes(4 * 4 * 4 - 1, 255);
    const CanvasView tooShort{tooShortBytes, 4, 4};
    std::vector<std::uint8_t> patternBytes(2 * 2 * 4, 7);
    const PatternImage pattern{patternBytes, 2, 2};
    const PreparedBrush brush(std::vector<std::uint8_t>(3 * 3 * 4, 255), 3, 3);
    BitmapBrushSettings bitmap;
    bitmap.useAdditiveColors = false;

    for (const CanvasView& canvas : {noCanvas, tooShort}) {
        EXPECT_EQ(DrawCircle(canvas, CopyCircle(3), 1, 1), DabStatus::InvalidCanvas);
        EXPECT_EQ(DrawPatternCircle(canvas, PatternCircleSettings{}, pattern, 1, 1),
                  DabStatus::InvalidCanvas);
        EXPECT_EQ(DrawCustomBrush2(canvas, bitmap, brush, pattern, 1, 1), DabStatus::InvalidCanvas);
        EXPECT_EQ(DrawPointAt(canvas, BrushProperties::Default, kRed, pattern, 1, 1),
                  DabStatus::InvalidCanvas);
    }
    // The first 15 pixels would have fitted, yet none of them may be touched.
    EXPECT_EQ(tooShortBytes, std::vector<std::uint8_t>(4 * 4 * 4 - 1, 255));

    TestCanvas canvas(6, 6);
    EXPECT_EQ(DrawCustomBrush2(canvas.View(), bitmap, PreparedBrush{}, pattern, 3, 3),
              DabStatus::NoBrush);
    // Bytes that do not cover the stated size give no brush rather than a read past their end.
    const PreparedBrush shortBrush(std::vector<std::uint8_t>(3 * 3 * 4 - 1, 255), 3, 3);
    EXPECT_TRUE(shortBrush.IsEmpty());
    EXPECT_EQ(DrawCustomBrush2(canvas.View(), bitmap, shortBrush, pattern, 3, 3),
              DabStatus::NoBrush);

    std::vector<std::uint8_t> shortPatternBytes(2 * 2 * 4 - 1, 7);
    // Three ways to have no usable pattern: nothing at all, 15 bytes where 2 x 2 needs 16, and a
    // width of zero.
    for (const PatternImage& missing : {PatternImage{}, PatternImage{shortPatternBytes, 2, 2},
                                        PatternImage{patternBytes, 0, 4}}) {
        EXPECT_EQ(DrawPatternCircle(canvas.View(), PatternCircleSettings{}, missing, 3, 3),
                  DabStatus::NoPattern);
        // The bitmap brush needs the pattern only in this mode; FootprintAndClipping stamps in
        // Default mode with an empty pattern and still paints.
        bitmap.brushMode = BrushProperties::Pattern;
        EXPECT_EQ(DrawCustomBrush2(canvas.View(), bitmap, brush, missing, 3, 3),
                  DabStatus::NoPattern);
        EXPECT_EQ(DrawPointAt(canvas.View(), BrushProperties::Pattern, kRed, missing, 3, 3),
                  DabStatus::NoPattern);
    }
    // All 6 x 6 pixels are still white, so none of the refused calls painted part of its area
    // first.
    EXPECT_EQ(canvas.CountOf(kWhite), 36);

    // A byte index whose four bytes are not all in the buffer writes nothing.
    DrawPointAtByte(canvas.bytes, -1, kRed);
    // The canvas has 144 bytes, so index 141 leaves room for three bytes of the pixel. The three
    // that fit must not be written either.
    DrawPointAtByte(canvas.bytes, static_cast<std::int64_t>(canvas.bytes.size()) - 3, kRed);
    EXPECT_EQ(canvas.CountOf(kWhite), 36);
    // Byte index 32 is pixel 8, which is column 2 of row 1 on a canvas six pixels wide.
    DrawPointAtByte(canvas.bytes, (2 + 1 * 6) * 4, kRed);
    EXPECT_EQ(canvas.At(2, 1), kRed);
}

// The difference has to be taken in a type wider than a byte: 10 - 200 wraps to 66 in eight bits
// and would pass a threshold of 128, while the true distance of 190 must fail.
TEST(CompareThresholdRule, AbsoluteDifferenceAtMostThreshold) {
    struct Case {
        std::uint8_t a;
        std::uint8_t b;
        std::uint8_t threshold;
        bool equal;
    };
    // The limit is inclusive: 0 against 128 passes at threshold 128, and 129 against 0 is one too
    // far. The operands come in both orders, since the sign of the difference must not matter.
    const Case cases[] = {{10, 200, 128, false}, {200, 100, 128, true}, {0, 128, 128, true},
                          {129, 0, 128, false},  {5, 5, 0, true},       {0, 255, 255, true}};
    for (const Case& c : cases) {
        // Widened to int for the message, because a stream prints a uint8_t as a character.
        EXPECT_EQ(CompareThreshold(c.a, c.b, c.threshold), c.equal)
            << int{c.a} << " vs " << int{c.b} << " within " << int{c.threshold};
    }
}

// A brush of `side` x `side` pixels, all opaque in `color`.
PreparedBrush SolidBrush(int side, Rgba8 color) {
    std::vector<std::uint8_t> bytes;
    for (int n = 0; n < side * side; ++n) {
        bytes.insert(bytes.end(), {color.r, color.g, color.b, color.a});
    }
    return PreparedBrush(std::move(bytes), side, side);
}

// The clear colour differs from the paint, canvas and brush colours used with it, so a stamp that
// picks the wrong source shows up. Copy mode keeps the expected values exact.
BitmapBrushSettings CopyBitmap(BrushProperties mode) {
    BitmapBrushSettings settings;
    settings.brushMode = mode;
    settings.paintColor = kRed;
    settings.clearColor = {9, 9, 9, 9};
    settings.useAdditiveColors = false;
    return settings;
}

// The stamp starts at the centre minus half the brush width, rounded down, and runs for the full
// side. An even brush therefore reaches one pixel further towards lower coordinates than towards
// higher ones.
TEST(BitmapBrushRules, FootprintAndClipping) {
    const PatternImage noPattern;
    // The brush is white but the result is red: in Default mode the colour comes from paintColor,
    // and the brush pixel only decides whether to paint. Side 4 at 6 starts at 6 - 2 = 4 and ends
    // at 7.
    TestCanvas even(12, 12);
    DrawCustomBrush2(even.View(), CopyBitmap(BrushProperties::Default), SolidBrush(4, kWhite),
                     noPattern, 6, 6);
    EXPECT_EQ(PaintedPixels(even, kRed), Block(4, 4, 7, 7));

    // Side 5 also has a half width of 2, so it starts at 4 as well but ends at 8, even on both
    // sides of 6.
    TestCanvas odd(12, 12);
    DrawCustomBrush2(odd.View(), CopyBitmap(BrushProperties::Default), SolidBrush(5, kWhite),
                     noPattern, 6, 6);
    EXPECT_EQ(PaintedPixels(odd, kRed), Block(4, 4, 8, 8));

    // At the corner only cx, cy >= 0 are painted; nothing wraps onto the last column or rows.
    TestCanvas corner(12, 12);
    // The stamp would start at -2, so brush columns and rows 2 to 4 land on canvas columns and
    // rows 0 to 2.
    DrawCustomBrush2(corner.View(), CopyBitmap(BrushProperties::Default), SolidBrush(5, kWhite),
                     noPattern, 0, 0);
    EXPECT_EQ(PaintedPixels(corner, kRed), Block(0, 0, 2, 2));

    // A non-square brush is centred by the half width on both axes.
    std::vector<std::uint8_t> wide(6 * 2 * 4, 255);
    TestCanvas nonSquare(12, 12);
    // The half width 3 is used for y too: the two brush rows land on rows 3 and 4 and do not reach
    // the centre row 6. Half the height would have given rows 5 and 6.
    DrawCustomBrush2(nonSquare.View(), CopyBitmap(BrushProperties::Default),
                     PreparedBrush(wide, 6, 2), noPattern, 6, 6);
    EXPECT_EQ(PaintedPixels(nonSquare, kRed), Block(3, 3, 8, 4));
}

// The mode picks the colour to write, the additive flag picks copy or blend, and
// useCustomBrushAlpha picks the weight of the blend. A brush pixel with alpha 0 is skipped in all
// of the cases.
TEST(BitmapBrushRules, TargetsAndWriteModes) {
    // Brush pixel 0 is transparent (but coloured), pixel 1 has alpha 128, the rest are opaque.
    std::vector<std::uint8_t> bytes(2 * 2 * 4);
    const Rgba8 brushPixels[] = {
        {50, 60, 70, 0}, {50, 60, 70, 128}, {1, 2, 3, 255}, {4, 5, 6, 255}};
    for (int n = 0; n < 4; ++n) {
        // Copies the struct as raw bytes, which relies on Rgba8 being four bytes in the order r,
        // g, b, a.
        std::memcpy(bytes.data() + n * 4, &brushPixels[n], 4);
    }
    const PreparedBrush brush(bytes, 2, 2);
    std::vector<std::uint8_t> patternBytes = {11, 12, 13, 14};  // 1 x 1
    const PatternImage pattern{patternBytes, 1, 1};
    const Rgba8 canvasColor{200, 100, 0, 255};

    struct Case {
        const char* name;
        BrushProperties mode;
        bool additive;
        bool byBrushAlpha;
        Rgba8 expectedHalfAlpha;  // at brush pixel 1
        Rgba8 expectedOpaque;     // at brush pixel 2
    };
    // Copy rows write all four channels, alpha included. With byBrushAlpha the weight is the brush
    // pixel's own alpha, so the opaque pixel becomes pure red despite the strength of 0.5; without
    // it both pixels get the same weight.
    const Case cases[] = {
        {"clear copy", BrushProperties::Clear, false, false, {9, 9, 9, 9}, {9, 9, 9, 9}},
        {"default copy", BrushProperties::Default, false, false, kRed, kRed},
        {"simple copy keeps brush alpha",
         BrushProperties::Simple,
         false,
         false,
         {50, 60, 70, 128},
         {1, 2, 3, 255}},
        {"pattern copy",
         BrushProperties::Pattern,
         false,
         false,
         {11, 12, 13, 14},
         {11, 12, 13, 14}},
        // 200 + (255 - 200) * 128 / 255 = 227.6; 100 - 100 * 0.502 = 49.8; 0; 255
        {"default by brush alpha", BrushProperties::Default, true, true, {227, 49, 0, 255}, kRed},
        // weight 0.5 * 255 / 255 = 0.5: 227.5, 50, 0, 255
        {"default by strength",
         BrushProperties::Default,
         true,
         false,
         {227, 50, 0, 255},
         {227, 50, 0, 255}},
        {"unknown property paints nothing", static_cast<BrushProperties>(7), false, false,
         canvasColor, canvasColor},
    };
    for (const Case& c : cases) {
        TestCanvas canvas(2, 2, canvasColor);
        BitmapBrushSettings settings = CopyBitmap(c.mode);
        settings.useAdditiveColors = c.additive;
        settings.useCustomBrushAlpha = c.byBrushAlpha;
        settings.brushAlphaStrength = 0.5f;
        // A 2 x 2 brush at (1, 1) starts at (0, 0), so brush pixels 0, 1 and 2 land on (0, 0), (1,
        // 0) and (0, 1).
        DrawCustomBrush2(canvas.View(), settings, brush, pattern, 1, 1);
        EXPECT_EQ(canvas.At(0, 0), canvasColor) << c.name << ": transparent brush pixel";
        EXPECT_EQ(canvas.At(1, 0), c.expectedHalfAlpha) << c.name;
        EXPECT_EQ(canvas.At(0, 1), c.expectedOpaque) << c.name;
        // Copy mode is idempotent.
        const TestCanvas once = canvas;
        // Blends are left out because a second stamp moves the colour further towards the target.
        if (!c.additive) {
            DrawCustomBrush2(canvas.View(), settings, brush, pattern, 1, 1);
            EXPECT_EQ(canvas.bytes, once.bytes) << c.name;
        }
    }
}

// The guard and the lock are asked for each pixel under the stamp, so an outline keeps its own
// pixel and the rest is still painted.
TEST(BitmapBrushRules, BlackAndLockTestedPerPixel) {
    TestCanvas canvas(6, 6);
    canvas.Set(2, 2, kOutline);
    canvas.Set(3, 3, {0, 0, 0, 0});
    BitmapBrushSettings settings = CopyBitmap(BrushProperties::Default);
    settings.canDrawOnBlack = false;
    DrawCustomBrush2(canvas.View(), settings, SolidBrush(4, kWhite), PatternImage{}, 3, 3);
    EXPECT_EQ(canvas.At(2, 2), kOutline);
    EXPECT_EQ(canvas.At(3, 3), kRed);  // transparent black is painted
    // Side 4 at 3 covers columns and rows 1 to 4, 16 pixels, less the one outline pixel.
    EXPECT_EQ(canvas.CountOf(kRed), 15);

    TestCanvas locked(6, 6);
    const std::vector<std::uint8_t> emptyRegion(6 * 6 * 4, 0);
    // Black is allowed again, so only the lock can stop this stamp. A mask of zeros unlocks
    // nothing.
    settings.canDrawOnBlack = true;
    settings.lock = {true, emptyRegion};
    DrawCustomBrush2(locked.View(), settings, SolidBrush(4, kWhite), PatternImage{}, 3, 3);
    EXPECT_EQ(locked.CountOf(kRed), 0);
}

// A 2 x 2 pattern stored column after column: A (0,0), C (0,1), B (1,0), D (1,1).
constexpr Rgba8 kA{1, 0, 0, 255};
constexpr Rgba8 kB{2, 0, 0, 255};
constexpr Rgba8 kC{3, 0, 0, 255};
constexpr Rgba8 kD{4, 0, 0, 255};
// Pixel (x, y) sits at index y + x * 2, so the red values run 1, 3, 2, 4. Index 1 is C at (0, 1);
// reading row by row would find it where B belongs and fail ExpectTiled.
const std::vector<std::uint8_t> kTwoByTwo = {1, 0, 0, 255, 3, 0, 0, 255,
                                             2, 0, 0, 255, 4, 0, 0, 255};

// Takes canvas coordinates, which must not be negative: the remainder would be negative too and
// index outside the table.
Rgba8 ExpectedTile(int x, int y) {
    const Rgba8 tiles[2][2] = {{kA, kC}, {kB, kD}};  // [x mod 2][y mod 2]
    return tiles[x % 2][y % 2];
}

// White pixels count as unpainted and are skipped, so an untouched canvas passes. That is why the
// dab and stamp checks also count painted pixels.
void ExpectTiled(const TestCanvas& canvas, const char* what) {
    for (int y = 0; y < canvas.height; ++y) {
        for (int x = 0; x < canvas.width; ++x) {
            if (canvas.At(x, y) != kWhite) {
                EXPECT_EQ(canvas.At(x, y), ExpectedTile(x, y)) << what << " at " << x << ", " << y;
            }
        }
    }
}

// A pixel's pattern colour depends only on its canvas position, never on the dab that painted it,
// so neighbouring dabs join without a seam.
TEST(PatternRules, PatternIsFixedToTheCanvas) {
    const PatternImage pattern{kTwoByTwo, 2, 2};
    PatternCircleSettings settings;
    settings.radius = 4;
    settings.useAdditiveColors = false;

    // The two centres differ by 3 in x and 1 in y. Both are odd, so a pattern anchored to the dab
    // would be out of step by one pixel in the second dab.
    TestCanvas dabs(16, 16);
    DrawPatternCircle(dabs.View(), settings, pattern, 5, 5);
    DrawPatternCircle(dabs.View(), settings, pattern, 8, 6);
    ExpectTiled(dabs, "pattern dabs");
    EXPECT_GT(dabs.CountOf(kA), 0);

    // Overlapping copy dabs equal the union painted once, whatever the order.
    TestCanvas reversed(16, 16);
    DrawPatternCircle(reversed.View(), settings, pattern, 8, 6);
    DrawPatternCircle(reversed.View(), settings, pattern, 5, 5);
    EXPECT_EQ(dabs.bytes, reversed.bytes);

    // The bitmap brush's pattern property tiles the same way for even and odd brush sides.
    for (int side : {4, 5, 7}) {
        TestCanvas stamps(16, 16);
        BitmapBrushSettings bitmap = CopyBitmap(BrushProperties::Pattern);
        // These centres are an odd distance apart on both axes as well, for the same reason as the
        // dabs above.
        DrawCustomBrush2(stamps.View(), bitmap, SolidBrush(side, kWhite), pattern, 6, 7);
        DrawCustomBrush2(stamps.View(), bitmap, SolidBrush(side, kWhite), pattern, 9, 4);
        ExpectTiled(stamps, "pattern stamps");
        EXPECT_EQ(stamps.CountOf(kWhite) < 16 * 16, true);
    }

    TestCanvas points(4, 4);
    // Visits all 16 pixels, two full tiles along each axis, so the wrap past the pattern's edge is
    // covered.
    for (int y = 0; y < 4; ++y) {
        for (int x = 0; x < 4; ++x) {
            DrawPointAt(points.View(), BrushProperties::Pattern, kRed, pattern, x, y);
        }
    }
    ExpectTiled(points, "pattern points");
    // Default mode takes the given colour and ignores the pattern, replacing the tile colour B at
    // this spot.
    DrawPointAt(points.View(), BrushProperties::Default, kRed, pattern, 1, 2);
    EXPECT_EQ(points.At(1, 2), kRed);
}

// The pattern pixel's own alpha takes the place of the paint alpha in the blend weight: 0 leaves
// the canvas alone, 255 at strength 0.5 moves it halfway.
TEST(PatternRules, AdditiveWeightIsPatternAlpha) {
    PatternCircleSettings settings;
    settings.radius = 1;
    settings.useAdditiveColors = true;
    settings.brushAlphaStrength = 0.5f;
    const std::vector<std::uint8_t> clear = {0, 0, 0, 0};
    const std::vector<std::uint8_t> opaque = {0, 0, 255, 255};

    TestCanvas unchanged(1, 1);
    DrawPatternCircle(unchanged.View(), settings, PatternImage{clear, 1, 1}, 0, 0);
    EXPECT_EQ(unchanged.At(0, 0), kWhite);

    TestCanvas halfway(1, 1);
    DrawPatternCircle(halfway.View(), settings, PatternImage{opaque, 1, 1}, 0, 0);
    EXPECT_EQ(halfway.At(0, 0), (Rgba8{127, 127, 255, 255}));

    // An opaque black centre stops the dab; the rest of the disc is not tested.
    settings.useAdditiveColors = false;
    settings.canDrawOnBlack = false;
    settings.radius = 2;
    TestCanvas outline(5, 5);
    outline.Set(2, 2, kOutline);
    DrawPatternCircle(outline.View(), settings, PatternImage{opaque, 1, 1}, 2, 2);
    // Only the outline pixel is not white, so the dab drew nothing at all.
    EXPECT_EQ(outline.CountOf(kWhite), 24);
    outline.Set(2, 2, kWhite);
    outline.Set(3, 2, kOutline);
    // The outline now lies beside the centre, inside the 3 x 3 block of radius 2, and is
    // overwritten although black is still guarded.
    DrawPatternCircle(outline.View(), settings, PatternImage{opaque, 1, 1}, 2, 2);
    EXPECT_EQ(outline.At(3, 2), (Rgba8{0, 0, 255, 255}));
}

}  // namespace
}  // namespace paint::kernels
