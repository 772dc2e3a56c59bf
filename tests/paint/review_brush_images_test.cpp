// Brush and pattern images too large for the exact lookups: they are refused when painting, and
// reading them says so once instead of leaving every later dab silently blank.
#include <gtest/gtest.h>

#include "engine/graphics/texture_limits.hpp"
#include "paint/kernels/pattern_image.hpp"
#include "paint/kernels/prepared_brush.hpp"
#include "tiskora_fixture.hpp"

namespace fp::test {
namespace {

class OversizedBrushImagesTest : public TiskoraTest {
  protected:
    void SetUp() override { Build(Sized(8, 8)); }

    static engine::TextureHandle Opaque(int width, int height) {
        auto texture = engine::MakeTexture(width, height);
        std::fill(texture->RawData().begin(), texture->RawData().end(), std::uint8_t{200});
        return texture;
    }
};

TEST_F(OversizedBrushImagesTest, APatternWiderThanTheExactLookupIsReportedAndPaintsNothing) {
    const auto wide = Opaque(paint::kernels::PatternImage::kMaxSide + 1, 1);
    T().SetVectorBrush(paint::VectorBrush::Circle, 3, {1, 1, 1, 1}, wide, false, true, false,
                       false);
    EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, "TKR: the pattern image is 4096x1"));
    EXPECT_EQ(T().pattenTexture, wide) << "it is still the pattern last read";

    const auto before = T().pixels;
    T().DrawPatternCircle(4, 4);
    EXPECT_EQ(T().pixels, before);

    log.Clear();
    T().SetVectorBrush(paint::VectorBrush::Circle, 3, {1, 1, 1, 1}, Opaque(4095, 1), false, true,
                       false, false);
    EXPECT_FALSE(log.Contains(engine::LogLevel::Warning, "TKR: the pattern image"));
}

// The exact stamp takes brushes longer than any texture may be, so every brush image is read.
TEST_F(OversizedBrushImagesTest, EveryBrushATextureCanHoldIsRead) {
    static_assert(paint::kernels::PreparedBrush::kMaxSide >= engine::kMaxTextureSide);
    T().SetBitmapBrush(Opaque(static_cast<int>(engine::kMaxTextureSide), 1),
                       paint::BrushProperties::Default, false, true, {1, 0, 0, 1}, false, false,
                       nullptr);
    EXPECT_FALSE(log.Contains(engine::LogLevel::Warning, "TKR: the brush image"));

    T().SetBitmapBrush(Opaque(4, 4), paint::BrushProperties::Default, false, true, {1, 0, 0, 1},
                       false, false, nullptr);
    EXPECT_FALSE(log.Contains(engine::LogLevel::Warning, "TKR: the brush image"));
}

}  // namespace
}  // namespace fp::test
