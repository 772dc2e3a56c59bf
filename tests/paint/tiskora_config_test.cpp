// Brush setters and surface replacement.
#include <algorithm>

#include <gtest/gtest.h>

#include "engine/core/scene_object.hpp"
#include "engine/graphics/mesh_renderer.hpp"
#include "paint/texture_bytes.hpp"
#include "tiskora_fixture.hpp"

namespace fp::test {
namespace {

// Gives neighbouring pixels different bytes, so a swapped axis, a shifted row or an exchanged
// channel shows up in a comparison. Pixel (2, 1) of any size gets red 2 * 31 + 1 = 63, green 17,
// blue 255 because 2 + 1 is odd, and alpha 202. Red wraps at 256 through the cast: x = 9, y = 0
// gives 279, stored as 23.
engine::TextureHandle Checker(int width, int height, engine::TextureFormat format) {
    auto texture = engine::MakeTexture(width, height, format);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            texture->SetPixel(x, y,
                              engine::ToColorF({static_cast<std::uint8_t>(x * 31 + y),
                                                static_cast<std::uint8_t>(y * 17),
                                                static_cast<std::uint8_t>((x + y) % 2 * 255),
                                                static_cast<std::uint8_t>(200 + x)}));
        }
    }
    return texture;
}

class ConfigTest : public TiskoraTest {
  protected:
    void SetUp() override {
        // The lambda runs before start-up, so undo is already on when the surface is first set up.
        // The canvas is deliberately not square: 16 and 12 cannot be exchanged unnoticed.
        Build(Sized(16, 12), [](paint::Tiskora& t) { t.undoEnabled = true; });
    }
};

TEST_F(ConfigTest, SetNewDrawingTextureMakesAWhiteSurfaceAndItsSnapshot) {
    ASSERT_TRUE(T().SetNewDrawingTexture(800, 600));
    EXPECT_EQ(T().TexWidth(), 800);
    EXPECT_EQ(T().TexHeight(), 600);
    // Four bytes per pixel: 800 * 600 * 4 = 1,920,000.
    ASSERT_EQ(T().pixels.size(), 800u * 600u * 4u);
    EXPECT_TRUE(
        std::all_of(T().pixels.begin(), T().pixels.end(), [](std::uint8_t b) { return b == 255; }));
    EXPECT_TRUE(std::equal(T().pixels.begin(), T().pixels.end(), T().UndoPixels().begin()));
    EXPECT_EQ(T().tex->Width(), 800);
    // The material has to point at the new texture object as well, or the renderer would go on
    // showing the old surface.
    EXPECT_EQ(scene.material->GetTexture("_MainTex"), T().tex);
    EXPECT_TRUE(scene.canvas->GetComponent<engine::MeshRenderer>()->Enabled())
        << "without a canvas mesh the renderer stays on";
    EXPECT_FALSE(T().textureNeedsUpdate);
}

TEST_F(ConfigTest, SurfacesWithoutPixelsOrBeyondTheLimitsAreRefused) {
    const auto before = T().pixels;
    // The pairs cover empty and negative sizes and both limits. 16385 is one more than the longest
    // side allowed. In 16384 x 4097 both sides are allowed, but the area is one row more than
    // 16384 * 4096. The last pair has a product that does not fit in 32 bits, so a check that
    // multiplies in int would not catch it reliably.
    for (auto [w, h] :
         {std::pair{0, 0}, std::pair{-4, 5}, std::pair{5, -1}, std::pair{100000, 100000},
          std::pair{16385, 1}, std::pair{16384, 4097}, std::pair{2147483647, 2147483647}}) {
        SCOPED_TRACE(w);
        EXPECT_FALSE(T().SetNewDrawingTexture(w, h));
        // A refusal leaves the 16 x 12 surface from SetUp as it was, both its size and its bytes.
        EXPECT_EQ(T().TexWidth(), 16);
        EXPECT_EQ(T().pixels, before);
    }
    EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, "TKR: SetNewDrawingTexture"));
    EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, "too large"));
    ASSERT_TRUE(T().SetNewDrawingTexture(16384, 4)) << "the longest side is allowed";
}

TEST_F(ConfigTest, SetDrawingTextureCopiesAnyTextureIntoANewOne) {
    // The two formats store their channels in a different order, while `pixels` has to come out as
    // red, green, blue, alpha for both. On the second pass the surface is already 7 x 5, so a new
    // texture is expected even when the size does not change.
    for (auto format : {engine::TextureFormat::RGBA32, engine::TextureFormat::ARGB32}) {
        const auto source = Checker(7, 5, format);
        const auto oldTex = T().tex;
        ASSERT_TRUE(T().SetDrawingTexture(source));
        EXPECT_NE(T().tex, oldTex);
        EXPECT_EQ(T().TexWidth(), 7);
        const auto expected = paint::ReadTextureRgba(*source);
        EXPECT_EQ(T().pixels, expected);
        EXPECT_TRUE(std::equal(expected.begin(), expected.end(), T().tex->RawData().begin()));
        EXPECT_EQ(std::vector<std::uint8_t>(T().UndoPixels().begin(), T().UndoPixels().end()),
                  expected);
    }
}

TEST_F(ConfigTest, SetDrawingTexture1UploadsIntoTheExistingTextureOfItsSize) {
    const auto oldTex = T().tex;
    const auto source = Checker(16, 12, engine::TextureFormat::RGBA32);
    ASSERT_TRUE(T().SetDrawingTexture1(source));
    // Unlike SetDrawingTexture, this one keeps the texture object and replaces its contents, which
    // is why a source of another size is refused below.
    EXPECT_EQ(T().tex, oldTex);
    EXPECT_EQ(T().pixels, paint::ReadTextureRgba(*source)) << "row order, also when not square";

    const auto before = T().pixels;
    EXPECT_FALSE(T().SetDrawingTexture1(Checker(8, 8, engine::TextureFormat::RGBA32)));
    EXPECT_EQ(T().pixels, before);
    EXPECT_EQ(T().TexWidth(), 16);
    EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, "TKR: SetDrawingTexture1"));
}

TEST_F(ConfigTest, SetBitmapBrushSetsItsFlagsAndKeepsWhatItIsNotGiven) {
    const auto brush = Checker(4, 4, engine::TextureFormat::RGBA32);
    const auto pattern = Checker(2, 2, engine::TextureFormat::RGBA32);
    EXPECT_TRUE(T().SetBitmapBrush(brush, paint::BrushProperties::Simple, false, false,
                                   {0.5f, 1.2f, -0.1f, 1.0f}, true, false, pattern));
    EXPECT_EQ(T().customBrush, brush);
    EXPECT_EQ(T().CustomBrushWidth(), 4);
    EXPECT_EQ(T().brushMode, paint::BrushProperties::Simple);
    EXPECT_FALSE(T().useAdditiveColors);
    EXPECT_FALSE(T().canDrawOnBlack);
    // Channels are clamped and then cut down to whole bytes: 0.5 * 255 = 127.5 becomes 127, 1.2
    // becomes 255 and -0.1 becomes 0.
    EXPECT_EQ(T().paintColor, (engine::Rgba8{127, 255, 0, 255}));
    EXPECT_TRUE(T().useLockArea && T().useMaskLayerOnly && T().useThreshold);
    EXPECT_FALSE(T().useCustomBrushAlpha);
    EXPECT_EQ(T().pattenTexture, pattern);
    EXPECT_EQ(T().drawMode, paint::DrawMode::CustomBrush);
    EXPECT_EQ(T().brushSize, 24);

    // Copied before the next call, so that the comparison after it is with the bytes as they were.
    const auto brushBytes =
        std::vector<std::uint8_t>(T().CustomBrushBytes().begin(), T().CustomBrushBytes().end());
    EXPECT_TRUE(T().SetBitmapBrush(nullptr, paint::BrushProperties::Default, true, true,
                                   {0, 0, 0, 1}, false, true, nullptr));
    // The handle follows the argument and becomes null, but the bytes read from the earlier brush
    // survive.
    EXPECT_FALSE(T().customBrush);
    EXPECT_EQ(
        std::vector<std::uint8_t>(T().CustomBrushBytes().begin(), T().CustomBrushBytes().end()),
        brushBytes)
        << "the last brush stays in use";
    EXPECT_EQ(T().pattenTexture, pattern) << "the last pattern stays";
    EXPECT_FALSE(T().useLockArea || T().useMaskLayerOnly || T().useThreshold);
}

TEST_F(ConfigTest, SetVectorBrushChoosesThePlainOrThePatternCircle) {
    // Starts from another mode, so that the change to Default below is seen to come from the call.
    T().drawMode = paint::DrawMode::FloodFill;
    EXPECT_TRUE(T().SetVectorBrush(paint::VectorBrush::Circle, 9, {0, 0, 1, 1}, nullptr, false,
                                   true, true, false));
    EXPECT_EQ(T().drawMode, paint::DrawMode::Default);
    EXPECT_EQ(T().brushMode, paint::BrushProperties::Default);
    EXPECT_EQ(T().paintColor, (engine::Rgba8{0, 0, 255, 255}));
    EXPECT_EQ(T().brushSize, 9);
    EXPECT_TRUE(T().useLockArea);
    EXPECT_FALSE(T().useMaskLayerOnly) << "only the lock area follows usesLockMasks";

    const auto pattern = Checker(3, 3, engine::TextureFormat::RGBA32);
    EXPECT_TRUE(T().SetVectorBrush(paint::VectorBrush::Circle, 5, {1, 1, 1, 1}, pattern, true, true,
                                   false, true));
    EXPECT_EQ(T().brushMode, paint::BrushProperties::Pattern);
    // The call passes white, yet the blue of the first call remains: with a pattern the colour
    // argument is not used.
    EXPECT_EQ(T().paintColor, (engine::Rgba8{0, 0, 255, 255})) << "unchanged with a pattern";
    EXPECT_EQ(T().CustomPatternWidth(), 3);
    EXPECT_EQ(T().PatternBrushBytes().size(), 3u * 3u * 4u);
}

TEST_F(ConfigTest, SetFloodFillBrushLeavesThresholdAndMaskFlags) {
    // Both flags are raised first, so a call that reset them would be noticed.
    T().useThreshold = true;
    T().useMaskLayerOnly = true;
    EXPECT_TRUE(T().SetFloodFillBrush({0, 1, 0, 1}, true));
    EXPECT_EQ(T().drawMode, paint::DrawMode::FloodFill);
    EXPECT_EQ(T().paintColor, (engine::Rgba8{0, 255, 0, 255}));
    EXPECT_TRUE(T().useLockArea);
    EXPECT_TRUE(T().useThreshold && T().useMaskLayerOnly);
}

TEST_F(ConfigTest, ConvertImageToTextureCutsTheRectangleOut) {
    const auto source = Checker(10, 8, engine::TextureFormat::RGBA32);
    // The rectangle's floats are cut to whole numbers, not rounded: 2.7, 1.2, 4.9, 3.0 becomes x
    // 2, y 1, width 4, height 3. Rounding would give x 3 and width 5, and the pixel comparison
    // below would fail.
    const auto cut = T().ConvertImageToTexture({source, {2.7f, 1.2f, 4.9f, 3.0f}});
    ASSERT_TRUE(cut);
    EXPECT_EQ(cut->Width(), 4);
    EXPECT_EQ(cut->Height(), 3);
    EXPECT_EQ(cut->Format(), engine::TextureFormat::ARGB32);
    for (int y = 0; y < 3; ++y) {
        for (int x = 0; x < 4; ++x) {
            EXPECT_EQ(cut->GetPixel(x, y), source->GetPixel(2 + x, 1 + y));
        }
    }
    // 8 + 4 = 12 is more than the source's width of 10.
    EXPECT_FALSE(T().ConvertImageToTexture({source, {8, 0, 4, 2}})) << "beyond the source";
    EXPECT_FALSE(T().ConvertImageToTexture({nullptr, {0, 0, 1, 1}}));
}

TEST(TextureBytes, TheCopyEqualsTheFloatConversionOfEveryByte) {
    for (auto format : {engine::TextureFormat::RGBA32, engine::TextureFormat::ARGB32}) {
        auto texture = engine::MakeTexture(16, 16, format);
        auto raw = texture->RawData();
        for (std::size_t i = 0; i < raw.size(); ++i) {
            // For pixel p and channel c, i is 4p + c, so the value is 28p + 7c + p = 29p + 7c. As
            // 29 is odd, the 256 pixels run through all 256 byte values in each channel, not just
            // somewhere in the buffer.
            raw[i] = static_cast<std::uint8_t>(i * 7 + i / 4);  // every byte value occurs
        }
        std::vector<std::uint8_t> viaFloat;
        std::vector<std::uint8_t> byColumns(raw.size());
        const auto colours = texture->GetPixels();
        for (const engine::ColorF& c : colours) {
            for (float channel : {c.r, c.g, c.b, c.a}) {
                // The cast cuts off the fraction, so a product slightly below a whole number would
                // lose one. The test demands that the direct copy and this conversion agree for
                // each byte.
                viaFloat.push_back(static_cast<std::uint8_t>(channel * 255.0f));
            }
        }
        EXPECT_EQ(paint::ReadTextureRgba(*texture), viaFloat);
        for (int x = 0; x < 16; ++x) {
            for (int y = 0; y < 16; ++y) {
                // Moves a pixel from row order to column order. For x = 2, y = 1 the source is
                // pixel 2 + 16 = 18 and the target is pixel 2 * 16 + 1 = 33, each times four
                // bytes.
                std::copy_n(viaFloat.begin() + (x + y * 16) * 4, 4,
                            byColumns.begin() + (x * 16 + y) * 4);
            }
        }
        EXPECT_EQ(paint::ReadTextureRgbaByColumns(*texture), byColumns);
    }
}

}  // namespace
}  // namespace fp::test
