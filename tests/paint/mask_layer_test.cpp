// The mask layer: loading it, switching mask mode on, deriving a mask from transparency, the
// lock-area test under a screen point, and the fills and lock areas that follow the mask.
#include <algorithm>
#include <cstdint>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/scene_object.hpp"
#include "engine/physics/mesh_collider.hpp"
#include "paint/texture_bytes.hpp"
#include "tiskora_fixture.hpp"

namespace fp::test {
namespace {

using engine::LogLevel;
using Bytes = std::vector<std::uint8_t>;

// Width and height differ, so a mix-up of x and y shows in the results.
constexpr int kWidth = 24;
constexpr int kHeight = 16;

// Transparent with an opaque black frame one pixel wide around columns 6..17, rows 4..11: the
// mask regions are outside the frame, the frame, and inside it.
engine::TextureHandle FramedMask() {
    auto mask = engine::MakeTexture(kWidth, kHeight);
    for (int y = 4; y <= 11; ++y) {
        for (int x = 6; x <= 17; ++x) {
            if (x == 6 || x == 17 || y == 4 || y == 11) {
                mask->SetPixel(x, y, {0, 0, 0, 1});
            }
        }
    }
    return mask;
}
// Strict bounds leave the frame itself out: columns 7..16 and rows 5..10 are inside, 60 pixels.
bool InsideFrame(int x, int y) {
    return x > 6 && x < 17 && y > 4 && y < 11;
}

// Gives each test a fresh 24 x 16 canvas with a plain circle brush. BytesOf turns a texture into
// the RGBA bytes that maskPixels is compared with.
class MaskTest : public TiskoraTest {
  protected:
    void SetUp() override {
        Build(Sized(kWidth, kHeight));
        UsePlainCircle(2);
    }
    static Bytes BytesOf(const engine::TextureHandle& texture) {
        return paint::ReadTextureRgba(*texture);
    }
};

TEST_F(MaskTest, ReadMaskImageReadsTheMaskAtTheCanvasSize) {
    T().maskTex = FramedMask();
    T().ReadMaskImage();
    EXPECT_TRUE(T().maskPixels == BytesOf(T().maskTex));

    // A 4 x 3 mask still has to yield 24 * 16 * 4 = 1536 bytes, one pixel for each canvas pixel.
    // SetDrawingMask, tested below, keeps the mask's own size instead.
    T().maskTex = engine::MakeTexture(4, 3);
    T().ReadMaskImage();
    EXPECT_EQ(T().maskPixels.size(), std::size_t{kWidth} * kHeight * 4);

    T().maskTex = nullptr;
    T().ReadMaskImage();
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "TKR: ReadMaskImage"));
}

TEST_F(MaskTest, SetMaskTextureModeTurnsOnLockAreasButLeavesMaskLayerOnlyAlone) {
    // Both values are tried, because a single one could not tell a flag left alone from one that
    // is set or cleared.
    for (const bool maskLayerOnly : {false, true}) {
        SCOPED_TRACE(maskLayerOnly);
        // Reset in each round, since the round before has switched both on.
        T().useMaskImage = T().useLockArea = false;
        T().useMaskLayerOnly = maskLayerOnly;
        T().maskTex = FramedMask();
        T().SetMaskTextureMode();
        EXPECT_TRUE(T().useMaskImage);
        EXPECT_TRUE(T().useLockArea);
        EXPECT_EQ(T().useMaskLayerOnly, maskLayerOnly);
        EXPECT_TRUE(T().maskPixels == BytesOf(T().maskTex));
        EXPECT_EQ(scene.material->GetTexture("_MaskTex"), T().maskTex);
    }
}

TEST_F(MaskTest, SetDrawingMaskCopiesEveryPixelInRowOrderAndChangesNoFlag) {
    auto mask = engine::MakeTexture(3, 2);  // non-square, and not the canvas size
    for (int y = 0; y < 2; ++y) {
        for (int x = 0; x < 3; ++x) {
            // Red and alpha encode the position, so swapped axes or flipped rows would give other
            // bytes: pixel (2, 1) has red 21 and alpha 102.
            mask->SetPixel(x, y,
                           engine::ToColorF({static_cast<std::uint8_t>(x * 10 + y), 1, 2,
                                             static_cast<std::uint8_t>(100 + x)}));
        }
    }
    EXPECT_TRUE(T().SetDrawingMask(mask));
    // The difference in size is only warned about; the call above still returns true and the mask
    // is loaded.
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "TKR: SetDrawingMask: the mask is 3x2"));
    EXPECT_EQ(T().maskPixels, (Bytes{0, 1, 2, 100, 10, 1, 2, 101, 20, 1, 2, 102,  //
                                     1, 1, 2, 100, 11, 1, 2, 101, 21, 1, 2, 102}));
    EXPECT_FALSE(T().useMaskImage || T().useLockArea || T().useMaskLayerOnly);
    EXPECT_EQ(scene.material->GetTexture("_MaskTex"), nullptr);

    // A mask of another size than the canvas is kept, but fills cannot use it.
    const Bytes before = T().pixels;
    // The mask holds 24 bytes and the canvas 1536, so the fill must leave the picture alone and
    // warn.
    T().FloodFillMaskOnly(1, 1);
    EXPECT_TRUE(T().pixels == before);
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "TKR: "));

    EXPECT_TRUE(T().SetDrawingMask(nullptr));
    // Still the 3 * 2 * 4 bytes of the mask loaded before.
    EXPECT_EQ(T().maskPixels.size(), 24u) << "no texture leaves the mask as it was";
}

TEST_F(MaskTest, AGeneratedMaskIsTheInverseOfTheSourcesOpacityInOneSharedTexture) {
    auto source = engine::MakeTexture(3, 2);
    // 127 and 128 lie on either side of the limit: 127 / 255 is about 0.498 and becomes opaque in
    // the mask, 128 / 255 is about 0.502 and becomes transparent.
    const std::uint8_t alphas[2][3] = {{0, 127, 128}, {255, 64, 200}};
    for (int y = 0; y < 2; ++y) {
        for (int x = 0; x < 3; ++x) {
            source->SetPixel(x, y, engine::ToColorF({200, 100, 50, alphas[y][x]}));
        }
    }
    const engine::TextureHandle first = T().GenerateDrawingMaskBasedOnTexture(source);
    ASSERT_TRUE(first);
    EXPECT_EQ(first->Format(), engine::TextureFormat::ARGB32);
    EXPECT_EQ(first->filterMode, engine::FilterMode::Bilinear);
    for (int y = 0; y < 2; ++y) {
        for (int x = 0; x < 3; ++x) {
            const bool opaque = alphas[y][x] > 127;  // 128 / 255 is just above one half
            const engine::ColorF expected =
                opaque ? engine::ColorF{0, 0, 0, 0} : engine::ColorF{0, 0, 0, 1};
            EXPECT_EQ(first->GetPixel(x, y), expected) << x << "," << y;
        }
    }

    // The second call must return the same texture, resized to 5 x 1 and applied once more. A
    // handle kept from an earlier call therefore shows the newest mask, not the one it was
    // returned with.
    const int applies = first->ApplyCount();
    auto second = engine::MakeTexture(5, 1);  // transparent
    const engine::TextureHandle again = T().GenerateDrawingMaskBasedOnTexture(second);
    EXPECT_EQ(again, first);
    EXPECT_EQ(first->Width(), 5);
    EXPECT_EQ(first->Height(), 1);
    EXPECT_EQ(first->GetPixel(4, 0), (engine::ColorF{0, 0, 0, 1}));
    EXPECT_EQ(first->ApplyCount(), applies + 1);
}

TEST_F(MaskTest, IsRaycastInsideMaskAnswersForTheLockByteUnderAScreenPoint) {
    const engine::Vec3 inside{10.5f, 8.5f, 0.0f};
    const engine::Vec3 outside{2.5f, 2.5f, 0.0f};
    EXPECT_FALSE(T().IsRaycastInsideMask(inside)) << "no lock mask yet";

    T().SetDrawingMask(FramedMask());
    // The frame differs from the region inside it in alpha alone, 255 against 0. The lock area
    // also accepts the paint colour, channel by channel, so a paint alpha of 255 would let it run
    // over the frame.
    T().paintColor = {255, 0, 0, 128};  // an alpha of neither region, so the frame bounds it
    T().LockAreaFillMaskOnly(10, 8);
    EXPECT_TRUE(T().IsRaycastInsideMask(inside));
    EXPECT_FALSE(T().IsRaycastInsideMask(outside));
    EXPECT_FALSE(T().IsRaycastInsideMask({-20.0f, 5.0f, 0.0f})) << "a ray that misses";

    // Any collider on the paint layers counts; its texture coordinate decides.
    auto& cover = world.CreateObject("Cover");
    cover.layer = 8;
    cover.localPosition = {0.0f, 0.0f, -1.0f};
    auto mesh = engine::MakeMesh();
    mesh->vertices = {{0, 0, 0}, {0, 100, 0}, {100, 100, 0}, {100, 0, 0}};
    mesh->triangles = {0, 1, 2, 0, 2, 3};
    // All four corners carry the same coordinate, so a hit anywhere on the cover means pixel (10,
    // 8), which is inside the frame. The screen point used is the one that was outside a moment
    // ago.
    mesh->uv.assign(4, {10.5f / kWidth, 8.5f / kHeight});
    cover.AddComponent<engine::MeshCollider>(mesh);
    EXPECT_TRUE(T().IsRaycastInsideMask(outside)) << "the cover reports a point inside";
    // 1.5 * 16 is row 24, beyond the last row 15.
    mesh->uv.assign(4, {0.5f, 1.5f});
    EXPECT_FALSE(T().IsRaycastInsideMask(outside)) << "a texture coordinate past the canvas";
}

TEST_F(MaskTest, TheLockMaskFollowsTheMaskLayerWhateverThePictureShows) {
    T().SetDrawingMask(FramedMask());
    // The picture has its own lines, across the framed region of the mask.
    for (int y = 0; y < kHeight; ++y) {
        // A black line in column 12 over the full height. A lock area taken from the picture would
        // stop there, and the stroke with it.
        T().pixels[(12 + y * kWidth) * 4 + 0] = 0;
        T().pixels[(12 + y * kWidth) * 4 + 1] = 0;
        T().pixels[(12 + y * kWidth) * 4 + 2] = 0;
    }
    const Bytes before = T().pixels;
    T().useLockArea = true;
    T().useMaskLayerOnly = true;
    T().paintColor = {255, 0, 0, 200};  // an alpha of neither region, so the frame bounds it
    // Pressed inside the frame and dragged out of it over the picture's line.
    runner.Step(PointerFrame(true, true, false, Centre(9, 7)));
    // One pointer frame per pixel. The drag passes the frame's column 17 and ends at 22, so a lock
    // mask that failed to hold would leave paint outside.
    for (int x = 9; x <= 22; ++x) {
        runner.Step(PointerFrame(false, true, false, Centre(x, 7)));
    }
    runner.Step(PointerFrame(false, false, true, Centre(22, 7)));
    // The press itself builds the lock mask, and the name shows that the variant reading the mask
    // layer was chosen.
    EXPECT_TRUE(log.Contains(LogLevel::Info, "LockAreaFillMaskOnly"));
    int paintedInside = 0;
    for (int y = 0; y < kHeight; ++y) {
        for (int x = 0; x < kWidth; ++x) {
            const std::size_t at = (static_cast<std::size_t>(x) + y * kWidth) * 4;
            const bool changed =
                !std::equal(before.begin() + at, before.begin() + at + 4, T().pixels.begin() + at);
            // The frame counts as outside, so it must stay unpainted too.
            if (!InsideFrame(x, y)) {
                EXPECT_FALSE(changed) << x << "," << y;
            }
            paintedInside += changed ? 1 : 0;
        }
    }
    // Without this a stroke that painted nothing would pass the loop above.
    EXPECT_GT(paintedInside, 0);
    EXPECT_EQ(PixelAt(12, 7), (engine::Rgba8{255, 0, 0, 200})) << "over the picture's line";
}

TEST_F(MaskTest, MaskOnlyFillsTakeTheirRegionFromTheMaskLayer) {
    // Stripes in the picture that a plain fill would stop at.
    for (int y = 0; y < kHeight; ++y) {
        // Green is cleared in every third column, among them 9, 12 and 15 inside the frame, so the
        // start (9, 7) lies on a stripe itself.
        for (int x = 0; x < kWidth; x += 3) {
            T().pixels[(x + y * kWidth) * 4 + 1] = 0;
        }
    }
    const Bytes before = T().pixels;
    T().paintColor = {0, 0, 255, 255};

    // Has to come before SetDrawingMask, while there is no mask layer.
    T().FloodFillMaskOnly(9, 7);
    EXPECT_TRUE(T().pixels == before) << "no mask layer loaded: nothing is filled";
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "TKR: "));

    T().SetDrawingMask(FramedMask());
    struct Case {
        const char* name;
        void (paint::Tiskora::*fill)(int, int);
        bool canDrawOnBlack;
        int x, y;
        bool paintsFrameInside;
    };
    // The first two cases differ only in canDrawOnBlack, which decides whether FloodFillMaskOnly
    // may start on a transparent mask pixel. The threshold fill starts there without it.
    for (const Case c : {
             Case{"FloodFillMaskOnly on transparent", &paint::Tiskora::FloodFillMaskOnly, false, 9,
                  7, false},  // starts only where the mask is not transparent
             Case{"FloodFillMaskOnly", &paint::Tiskora::FloodFillMaskOnly, true, 9, 7, true},
             Case{"FloodFillMaskOnlyWithThreshold", &paint::Tiskora::FloodFillMaskOnlyWithThreshold,
                  false, 9, 7, true},
         }) {
        SCOPED_TRACE(c.name);
        // Each case starts from the striped picture again, but the lock mask carries over from the
        // case before, which is why it is copied just before the fill.
        T().pixels = before;
        T().canDrawOnBlack = c.canDrawOnBlack;
        const Bytes lockBefore(T().LockMaskPixels().begin(), T().LockMaskPixels().end());
        (T().*c.fill)(c.x, c.y);
        if (!c.paintsFrameInside) {
            EXPECT_TRUE(T().pixels == before);
            EXPECT_TRUE(std::equal(lockBefore.begin(), lockBefore.end(),
                                   T().LockMaskPixels().begin(), T().LockMaskPixels().end()))
                << "a refused start keeps the lock mask it found";
            continue;
        }
        for (int y = 0; y < kHeight; ++y) {
            for (int x = 0; x < kWidth; ++x) {
                const bool expectPaint = InsideFrame(x, y);
                // Checked in both directions: each pixel inside the frame has the paint colour,
                // and no pixel of the frame or beyond it has.
                EXPECT_EQ(PixelAt(x, y) == (engine::Rgba8{0, 0, 255, 255}), expectPaint)
                    << x << "," << y;
                // A flood fill leaves its region behind as the lock mask, so the first byte of a
                // pixel is 1 exactly where it was painted.
                EXPECT_EQ(T().LockMaskPixels()[(x + y * kWidth) * 4], expectPaint ? 1 : 0);
            }
        }
    }
}

}  // namespace
}  // namespace fp::test
