// A lock mask outlives a change of surface size until a fill or lock build writes a new one:
// refused fills and builds keep it, and what reads it on the new canvas never reads past it.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "tiskora_fixture.hpp"

namespace fp::test {
namespace {

using Bytes = std::vector<std::uint8_t>;

constexpr int kOldWidth = 6;
constexpr int kOldHeight = 4;

class LockMaskOfAnotherSizeTest : public TiskoraTest {
  protected:
    // A 6 x 4 canvas with an opaque black column at x = 3; a press at (1, 1) locks columns 0..2.
    void SetUp() override {
        Build(Sized(kOldWidth, kOldHeight));
        UsePlainCircle(2);
        for (int y = 0; y < kOldHeight; ++y) {
            SetPixel(3, y, {0, 0, 0, 255});
        }
        T().canDrawOnBlack = false;
        T().LockAreaFill(1, 1);
        oldMask.assign(T().LockMaskPixels().begin(), T().LockMaskPixels().end());
        ASSERT_EQ(oldMask.size(), std::size_t{kOldWidth * kOldHeight * 4});
        ASSERT_EQ(oldMask[(1 + 1 * kOldWidth) * 4], 1);
        ASSERT_EQ(oldMask[(4 + 1 * kOldWidth) * 4], 0);
    }

    void SetPixel(int x, int y, engine::Rgba8 colour) {
        const std::size_t at = (static_cast<std::size_t>(y) * T().TexWidth() + x) * 4u;
        T().pixels[at] = colour.r;
        T().pixels[at + 1] = colour.g;
        T().pixels[at + 2] = colour.b;
        T().pixels[at + 3] = colour.a;
    }

    Bytes LockMask() const {
        return {scene.tiskora->LockMaskPixels().begin(), scene.tiskora->LockMaskPixels().end()};
    }

    // Whether the old mask, read in the layout of the canvas of now, locks pixel (x, y) in.
    bool OldMaskLocksIn(int x, int y) const {
        const std::size_t at = (static_cast<std::size_t>(y) * scene.tiskora->TexWidth() + x) * 4u;
        return at < oldMask.size() && oldMask[at] == 1;
    }

    Bytes oldMask;
};

TEST_F(LockMaskOfAnotherSizeTest, RefusedFillsAndBuildsKeepTheMaskOfTheOldSurface) {
    struct Case {
        const char* name;
        std::function<void(paint::Tiskora&)> refusedCall;
    };
    // On the new 10 x 8 canvas: (2, 2) is opaque black, everything else white; no mask layer.
    const std::vector<Case> cases{
        {"LockAreaFill on opaque black", [](paint::Tiskora& t) { t.LockAreaFill(2, 2); }},
        {"CreateAreaLockMask on opaque black",
         [](paint::Tiskora& t) { t.CreateAreaLockMask(2, 2); }},
        {"LockMaskFillWithThreshold on opaque black",
         [](paint::Tiskora& t) { t.LockMaskFillWithThreshold(2, 2); }},
        {"LockAreaFill off the canvas", [](paint::Tiskora& t) { t.LockAreaFill(10, 0); }},
        {"LockAreaFillMaskOnly without a mask layer",
         [](paint::Tiskora& t) { t.LockAreaFillMaskOnly(5, 5); }},
        {"LockAreaFillWithThresholdMaskOnly without a mask layer",
         [](paint::Tiskora& t) { t.LockAreaFillWithThresholdMaskOnly(5, 5); }},
        {"FloodFillWithTreshold on opaque black",
         [](paint::Tiskora& t) { t.FloodFillWithThreshold(2, 2); }},
        {"FloodFillWithTreshold on the paint colour",
         [](paint::Tiskora& t) {
             t.paintColor = {255, 255, 255, 255};
             t.FloodFillWithThreshold(5, 5);
         }},
        {"FloodFillMaskOnly without a mask layer",
         [](paint::Tiskora& t) { t.FloodFillMaskOnly(5, 5); }},
        {"FloodFillMaskOnlyWithThreshold on an opaque mask pixel",
         [](paint::Tiskora& t) {
             t.maskPixels.assign(t.pixels.size(), 255);
             t.FloodFillMaskOnlyWithThreshold(5, 5);
         }},
        {"FloodFill, which has no visited set", [](paint::Tiskora& t) { t.FloodFill(5, 5); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(T().SetNewDrawingTexture(10, 8));
        SetPixel(2, 2, {0, 0, 0, 255});
        T().maskPixels.clear();
        T().canDrawOnBlack = false;
        T().paintColor = {255, 0, 0, 255};
        T().useThreshold = true;
        T().useMaskLayerOnly = false;
        c.refusedCall(T());
        EXPECT_EQ(LockMask(), oldMask);
    }

    // A build that starts does replace it, by a mask of the new size.
    T().LockAreaFill(5, 5);
    EXPECT_EQ(LockMask().size(), std::size_t{10 * 8 * 4});
    EXPECT_EQ(LockMask()[(5 + 5 * 10) * 4], 1);
}

TEST_F(LockMaskOfAnotherSizeTest, BrushesOnANewSizeReadTheOldMaskOnlyWhereItReaches) {
    auto brush = engine::MakeTexture(5, 5);
    auto pattern = engine::MakeTexture(3, 3);
    for (int y = 0; y < 5; ++y) {
        for (int x = 0; x < 5; ++x) {
            brush->SetPixel(x, y, {0.0f, 0.0f, 1.0f, 1.0f});
            if (x < 3 && y < 3) {
                pattern->SetPixel(x, y, {0.0f, (x + y) % 2 == 0 ? 1.0f : 0.5f, 0.0f, 1.0f});
            }
        }
    }
    struct Case {
        const char* name;
        int width;
        int height;
        std::function<void(paint::Tiskora&)> dabs;
    };
    const auto everywhere = [](paint::Tiskora& t, const std::function<void(int, int)>& dab) {
        for (int y = 0; y < t.TexHeight(); y += 3) {
            for (int x = 0; x < t.TexWidth(); x += 3) {
                dab(x, y);
            }
        }
    };
    const std::vector<Case> cases{
        {"circles on a larger canvas", 12, 9,
         [&](paint::Tiskora& t) { everywhere(t, [&](int x, int y) { t.DrawCircle(x, y); }); }},
        {"circles on a smaller canvas", 4, 3,
         [&](paint::Tiskora& t) { everywhere(t, [&](int x, int y) { t.DrawCircle(x, y); }); }},
        {"bitmap stamps on a larger canvas", 12, 9,
         [&](paint::Tiskora& t) {
             everywhere(t, [&](int x, int y) { t.DrawCustomBrush2(x, y); });
         }},
        {"pattern circles on a larger canvas", 12, 9,
         [&](paint::Tiskora& t) {
             everywhere(t, [&](int x, int y) { t.DrawPatternCircle(x, y); });
         }},
    };
    T().SetBitmapBrush(brush, paint::BrushProperties::Default, false, true, {0, 0, 1, 1}, false,
                       false, pattern);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(T().SetNewDrawingTexture(c.width, c.height));
        const Bytes before = T().pixels;
        T().useLockArea = false;
        c.dabs(T());
        const Bytes unlocked = T().pixels;

        T().pixels = before;
        T().useLockArea = true;
        c.dabs(T());
        ASSERT_EQ(LockMask(), oldMask);
        int painted = 0;
        for (int y = 0; y < c.height; ++y) {
            for (int x = 0; x < c.width; ++x) {
                const std::size_t at = (static_cast<std::size_t>(y) * c.width + x) * 4u;
                const Bytes& expected = OldMaskLocksIn(x, y) ? unlocked : before;
                for (std::size_t channel = 0; channel < 4; ++channel) {
                    ASSERT_EQ(T().pixels[at + channel], expected[at + channel])
                        << "pixel " << x << ", " << y;
                }
                painted += T().pixels[at] != before[at] || T().pixels[at + 1] != before[at + 1] ||
                           T().pixels[at + 2] != before[at + 2];
            }
        }
        EXPECT_GT(painted, 0) << "the old mask still locks some pixels in";
    }
}

TEST_F(LockMaskOfAnotherSizeTest, IsRaycastInsideMaskAnswersFalseWhereTheOldMaskDoesNotReach) {
    // The screen keeps the old 6 x 4 layout: screen pixel (x, y) covers the same part of the
    // canvas, whose pixels now number more or fewer.
    struct Case {
        int width;
        int height;
        engine::Vec3 screen;
        bool inside;
    };
    const std::vector<Case> cases{
        {12, 8, {0.75f, 0.75f, 0}, true},   // pixel (1, 1): old index 13 (old pixel 1, 2), in
        {12, 8, {1.75f, 0.25f, 0}, false},  // pixel (3, 0): old index 3, the black column
        {12, 8, {1.5f, 1.5f, 0}, false},    // pixel (3, 3): index 39, past the old 24
        {12, 8, {5.5f, 3.5f, 0}, false},    // pixel (11, 7): index 95, past the old mask
        {3, 2, {2.5f, 0.5f, 0}, true},      // pixel (1, 0): old index 1, in
        {3, 2, {5.5f, 3.5f, 0}, false},     // pixel (2, 1): old index 5 (old pixel 5, 0), out
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.width) + "x" + std::to_string(c.height) + " at " +
                     std::to_string(c.screen.x) + ", " + std::to_string(c.screen.y));
        ASSERT_TRUE(T().SetNewDrawingTexture(c.width, c.height));
        EXPECT_EQ(T().IsRaycastInsideMask(c.screen), c.inside);
        EXPECT_EQ(LockMask(), oldMask);
    }
}

}  // namespace
}  // namespace fp::test
