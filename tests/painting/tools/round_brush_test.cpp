// The round brush held in a lock area paints exactly what the brush cut to the area paints
// without the lock: the engine's lock test is the same as the brush's alpha made zero outside.
#include "painting/tools/round_brush.hpp"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "paint/tiskora_fixture.hpp"
#include "paint/tool_canvas.hpp"

namespace {

using Bytes = std::vector<std::uint8_t>;
using painting::tools::RoundBrush;

constexpr int kSide = 64;

class RoundBrushTest : public fp::test::TiskoraTest {
  protected:
    void SetUp() override {
        Build(Sized(kSide, kSide));
        // Areas left and right of a black outline at x = 30; the picture holds the outline too.
        engine::TextureHandle page = engine::MakeTexture(kSide, kSide);
        auto bytes = page->RawData();
        for (int y = 0; y < kSide; ++y) {
            for (int x = 0; x < kSide; ++x) {
                std::uint8_t* p = &bytes[(static_cast<std::size_t>(y) * kSide + x) * 4];
                p[0] = p[1] = p[2] = x == 30 ? 0 : 230;
                p[3] = 255;
            }
        }
        ASSERT_TRUE(T().SetDrawingTexture(page));
        ASSERT_TRUE(T().SetDrawingMask(page));
    }

    paint::BrushSettings Brush(bool locked) const {
        paint::BrushSettings brush;
        brush.drawMode = RoundBrush::kMode;
        brush.brushSize = 24;
        brush.paintColor = {20, 90, 200, 255};
        brush.useAdditiveColors = true;
        brush.useCustomBrushAlpha = true;
        brush.canDrawOnBlack = false;
        brush.useLockArea = locked;
        brush.useMaskLayerOnly = true;
        return brush;
    }

    RoundBrush round;
};

TEST_F(RoundBrushTest, ALockedDabPaintsTheBrushCutToItsArea) {
    const Bytes page = T().pixels;
    const engine::Vec2 at{26.375f, 31.625f};  // reaching over the outline at x = 30

    T().Brush() = Brush(true);
    paint::ToolCanvas canvas(T());
    canvas.LockAreaOf(canvas.LockPixelNear({20.5f, 20.5f}));
    round.DabAt(canvas, at);
    const Bytes locked = T().pixels;
    ASSERT_NE(locked, page);

    // The literal form: the same image with every pixel outside the area transparent, painted
    // with no lock at all.
    T().SetDrawingTexture([&] {
        engine::TextureHandle again = engine::MakeTexture(kSide, kSide);
        std::copy(page.begin(), page.end(), again->RawData().begin());
        return again;
    }());
    const engine::TextureHandle image = round.Image(24, 3, 5);
    engine::TextureHandle cut = engine::MakeTexture(image->Width(), image->Height());
    const auto from = image->RawData();
    auto to = cut->RawData();
    std::copy(from.begin(), from.end(), to.begin());
    const int left = 26 - image->Width() / 2;
    for (int y = 0; y < image->Height(); ++y) {
        for (int x = 0; x < image->Width(); ++x) {
            if (left + x >= 30) {
                to[(static_cast<std::size_t>(y) * image->Width() + x) * 4 + 3] = 0;
            }
        }
    }
    T().Brush() = Brush(false);
    T().customBrush = cut;
    T().ReadCurrentCustomBrush();
    T().DrawCustomBrush2(26, 31);
    EXPECT_EQ(T().pixels, locked);
}

TEST_F(RoundBrushTest, AStrokeOnTheOutlineStaysInTheAreaBesideIt) {
    paint::ToolCanvas canvas(T());
    T().Brush() = Brush(true);
    const std::pair<int, int> beside = canvas.LockPixelNear({30.5f, 40.5f});
    EXPECT_EQ(beside.first == 29 || beside.first == 31, true);
    EXPECT_EQ(beside.second == 39 || beside.second == 40 || beside.second == 41, true);
    EXPECT_EQ(canvas.LockPixelNear({12.5f, 7.5f}), std::make_pair(12, 7));
}

}  // namespace
