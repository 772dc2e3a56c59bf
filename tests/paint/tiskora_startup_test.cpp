// Start-up, clearing and upload of the paint engine.
#include <algorithm>

#include <gtest/gtest.h>

#include "engine/core/scene_object.hpp"
#include "engine/graphics/mesh_filter.hpp"
#include "engine/graphics/mesh_renderer.hpp"
#include "engine/physics/mesh_collider.hpp"
#include "engine/ui/raw_image.hpp"
#include "engine/ui/widget_rect.hpp"
#include "paint/texture_bytes.hpp"
#include "tiskora_fixture.hpp"

namespace fp::test {
namespace {

using engine::LogLevel;

// An empty span passes too, so check the length first, as the lock mask test does before it asks
// for zeros.
bool AllBytesAre(std::span<const std::uint8_t> bytes, std::uint8_t value) {
    return std::all_of(bytes.begin(), bytes.end(), [value](std::uint8_t b) { return b == value; });
}

// Red rises by 7 per column and green by 5 per row, so pixel (2, 3) is given {14, 15, 99, 200} and
// a flipped or shifted copy differs from the original. The casts start to wrap past a width of 37
// (36 * 7 = 252) or a height of 52 (51 * 5 = 255).
engine::TextureHandle GradientPicture(int width, int height) {
    auto picture = engine::MakeTexture(width, height);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            picture->SetPixel(x, y,
                              engine::ToColorF({static_cast<std::uint8_t>(x * 7),
                                                static_cast<std::uint8_t>(y * 5), 99, 200}));
        }
    }
    return picture;
}

// The engine runs on its default settings here because Build gets no scene values. PaintedCount
// compares each pixel with the clear colour, so zero means that the whole canvas was cleared, and
// the sides differ so that swapped width and height would fail.
TEST_F(TiskoraTest, StartsWithTheCanvasClearedAtTheSizeOfItsTexture) {
    Build(Sized(20, 10));
    EXPECT_EQ(T().TexWidth(), 20);
    EXPECT_EQ(T().TexHeight(), 10);
    ASSERT_EQ(T().pixels.size(), 20u * 10u * 4u);
    EXPECT_EQ(PaintedCount(), 0);
    ASSERT_TRUE(T().tex);
    EXPECT_EQ(T().tex->Width(), 20);
    // std::equal walks the length of the first range, so the texture's data must hold at least the
    // 800 bytes of the canvas.
    EXPECT_TRUE(std::equal(T().pixels.begin(), T().pixels.end(), T().tex->RawData().begin()));
    EXPECT_EQ(scene.material->GetTexture("_MainTex"), T().tex);
    EXPECT_EQ(T().tex->wrapMode, engine::WrapMode::Clamp);
    // Twenty is the number of finger slots and only happens to equal the canvas width: on the
    // 64-pixel-wide canvas of the stroke tests, finger 19 paints and finger 20 is ignored.
    EXPECT_EQ(T().PixelUVs().size(), 20u);
    EXPECT_EQ(T().PixelUVOlds().size(), 20u);
    EXPECT_FALSE(T().UsingClearingImage());
    EXPECT_TRUE(T().UndoPixels().empty());
    EXPECT_TRUE(T().LockMaskPixels().empty());
}

// The picture reaches the engine through the material alone. Start-up copies its bytes into
// ClearPixels and still shows a plain canvas, and ClearImageWithImage later copies those bytes
// into both the canvas and its texture.
TEST_F(TiskoraTest, APictureInTheMaterialComesBackOnlyWithClearImageWithImage) {
    const auto picture = GradientPicture(12, 8);
    auto options = Sized(12, 8);
    options.textureOnCanvas = false;
    options.materialPicture = picture;
    Build(options);
    EXPECT_TRUE(T().UsingClearingImage());
    EXPECT_EQ(T().TexWidth(), 12);
    EXPECT_EQ(PaintedCount(), 0) << "the canvas starts in the clear colour";
    const auto expected = paint::ReadTextureRgba(*picture);
    ASSERT_EQ(T().ClearPixels().size(), expected.size());
    EXPECT_TRUE(std::equal(expected.begin(), expected.end(), T().ClearPixels().begin()));
    EXPECT_NE(scene.material->GetTexture("_MainTex"), picture) << "a texture of its own";
    EXPECT_EQ(scene.material->GetTexture("_MainTex"), T().tex);

    // Uploads are compared as a difference, so the test does not depend on how many start-up made.
    const int uploads = Uploads();
    T().ClearImageWithImage();
    EXPECT_TRUE(std::equal(expected.begin(), expected.end(), T().pixels.begin()));
    EXPECT_TRUE(std::equal(expected.begin(), expected.end(), T().tex->RawData().begin()));
    EXPECT_EQ(Uploads(), uploads + 1);
}

TEST_F(TiskoraTest, ClearImageWithImageWithoutAClearingImageChangesNothing) {
    Build(Sized(8, 8));
    // This marks the red byte of pixel (0, 0), so a clear to the default white or a copy from an
    // image would overwrite it and show up in the check below.
    T().pixels[0] = 7;
    T().ClearImageWithImage();
    EXPECT_EQ(T().pixels[0], 7);
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "TKR: ClearImageWithImage"));
}

TEST_F(TiskoraTest, UndoAndLockBuffersAreBuiltWhenTheSceneAsksForThem) {
    // Build runs this after the scene exists and before the first start-up frame. The flags have
    // to be set by then for start-up to build the two buffers, and the four channel values differ
    // so that a swapped channel order would fail.
    Build(Sized(9, 7), [](paint::Tiskora& t) {
        t.undoEnabled = true;
        t.useLockArea = true;
        t.clearColor = {10, 20, 30, 40};
    });
    ASSERT_EQ(T().UndoPixels().size(), T().pixels.size());
    EXPECT_TRUE(std::equal(T().pixels.begin(), T().pixels.end(), T().UndoPixels().begin()));
    EXPECT_EQ(PixelAt(3, 3), (engine::Rgba8{10, 20, 30, 40}));
    ASSERT_EQ(T().LockMaskPixels().size(), T().pixels.size());
    EXPECT_TRUE(AllBytesAre(T().LockMaskPixels(), 0));
}

// The mask is 32 x 32 and the picture 10 x 6, so the final size tells which one was used. The
// material name is longer than the "CanvasWithAlpha" in the warning, so this also covers a name
// that merely begins with it.
TEST_F(TiskoraTest, AMaskImageWithACanvasWithAlphaMaterialIsSwitchedOff) {
    const auto picture = GradientPicture(10, 6);
    auto options = Sized(10, 6);
    options.textureOnCanvas = false;
    options.materialPicture = picture;
    options.materialName = "CanvasWithAlphaSoft";
    Build(options, [](paint::Tiskora& t) {
        t.useMaskImage = true;
        t.useMaskLayerOnly = true;
        t.maskTex = engine::MakeTexture(32, 32);
    });
    std::vector<std::string> warnings;
    // Only warnings are gathered, in the order they were logged, because the test checks both
    // their number and their sequence.
    for (const auto& entry : log.Entries()) {
        if (entry.level == LogLevel::Warning) {
            warnings.push_back(entry.message);
        }
    }
    ASSERT_EQ(warnings.size(), 2u);
    EXPECT_EQ(warnings[0],
              "CanvasWithAlpha and CanvasDefault materials do not support using MaskImage "
              "(layer). Disabling 'useMaskImage'");
    EXPECT_EQ(warnings[1],
              "CanvasWithAlpha and CanvasDefault materials do not support using MaskImage "
              "(layer). Disabling 'useMaskLayerOnly'");
    EXPECT_FALSE(T().useMaskImage);
    EXPECT_FALSE(T().useMaskLayerOnly);
    EXPECT_FALSE(T().maskTex);
    EXPECT_EQ(T().TexWidth(), 10) << "the size comes from the material's picture";
    EXPECT_EQ(T().TexHeight(), 6);
}

TEST_F(TiskoraTest, AMaskImageSetsTheCanvasSizeAndTheMaskLayer) {
    auto mask = GradientPicture(6, 5);
    // The scene's texture asks for 40 x 30 and the mask is 6 x 5, so the size below shows that the
    // mask takes precedence.
    Build(Sized(40, 30), [&](paint::Tiskora& t) {
        t.useMaskImage = true;
        t.maskTex = mask;
    });
    EXPECT_EQ(T().TexWidth(), 6);
    EXPECT_EQ(T().TexHeight(), 5);
    EXPECT_EQ(scene.material->GetTexture("_MaskTex"), mask);
    const auto expected = paint::ReadTextureRgba(*mask);
    ASSERT_EQ(T().maskPixels.size(), expected.size());
    EXPECT_TRUE(std::equal(expected.begin(), expected.end(), T().maskPixels.begin()));
}

TEST_F(TiskoraTest, UseMaskImageWithoutAMaskWarnsOnceAndGoesOn) {
    // The flag is set and maskTex is left unset. Start-up then clears the flag and takes the size
    // from the scene's 8 x 8 texture.
    Build(Sized(8, 8), [](paint::Tiskora& t) { t.useMaskImage = true; });
    EXPECT_EQ(log.Count(LogLevel::Warning, ""), 1);
    EXPECT_TRUE(log.Contains(LogLevel::Warning,
                             "maskImage is not assigned. Setting 'useMaskImage' to false"));
    EXPECT_FALSE(T().useMaskImage);
    EXPECT_EQ(T().TexWidth(), 8);
}

TEST_F(TiskoraTest, AShaderWithoutTheTargetPropertyIsReportedAndStartUpGoesOn) {
    auto options = Sized(8, 8);
    // The list names a property other than the "_MainTex" that the engine looks for. The error
    // must be the only entry in the log, at any level, and the 256-byte canvas is still built.
    options.shaderProperties = {"_Other"};
    Build(options);
    EXPECT_EQ(log.Entries().size(), 1u);
    EXPECT_TRUE(log.Contains(LogLevel::Error,
                             "Fatal error: Current shader doesn't have a property: '_MainTex'"));
    EXPECT_EQ(T().pixels.size(), 8u * 8u * 4u);
}

TEST_F(TiskoraTest, ACanvasWithoutColliderOrMeshOnlyLogs) {
    // The scene is put together without Build so that both components can be removed before the
    // first start-up frame looks for them. A missing collider is logged as an error, a missing
    // mesh filter as a warning.
    scene = paint::BuildCanvasScene(world, Sized(8, 8));
    world.Destroy(*scene.canvas->GetComponent<engine::MeshCollider>());
    world.Destroy(*scene.canvas->GetComponent<engine::MeshFilter>());
    StartUp();
    EXPECT_EQ(log.Count(LogLevel::Error, "MeshCollider"), 1);
    EXPECT_EQ(log.Count(LogLevel::Warning, "MeshFilter"), 1);
    EXPECT_EQ(T().pixels.size(), 8u * 8u * 4u);
}

TEST_F(TiskoraTest, NoSizeSourceGivesAnEmptyCanvasThatPaintsNothing) {
    auto options = Sized(8, 8);
    // With no texture on the canvas and no picture or mask set, nothing gives a size. Start-up
    // must still finish, and both painting by pointer and direct calls must cope with a canvas of
    // zero pixels.
    options.textureOnCanvas = false;
    Build(options);
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "TKR: The canvas has no size"));
    EXPECT_EQ(T().TexWidth(), 0);
    EXPECT_TRUE(T().pixels.empty());
    UsePlainCircle();
    runner.Step(PointerFrame(true, true, false, Centre(3, 3)));
    T().DrawCircle(0, 0);
    T().DrawPoint(0);
    T().FloodFill(0, 0);
    EXPECT_TRUE(T().pixels.empty());
    EXPECT_TRUE(T().SetNewDrawingTexture(4, 4)) << "a surface operation gives it a size later";
    EXPECT_EQ(T().TexWidth(), 4);
}

TEST_F(TiskoraTest, UploadsHappenOncePerChangeAndNeverWhileNothingChanged) {
    Build(Sized(8, 8));
    const int start = Uploads();
    // A pending upload is only carried out while drawing is enabled, so without this line the step
    // with textureNeedsUpdate set would upload nothing.
    T().drawEnabled = true;
    runner.Step();
    EXPECT_EQ(Uploads(), start) << "no change, no upload";
    T().ClearImage();
    EXPECT_EQ(Uploads(), start + 1) << "clearing uploads at once";
    EXPECT_FALSE(T().textureNeedsUpdate);
    runner.Step();
    EXPECT_EQ(Uploads(), start + 1);
    // Setting the flag by hand stands for a change to the pixels. The next step uploads once and
    // resets the flag, so a further step would find nothing to do.
    T().textureNeedsUpdate = true;
    runner.Step();
    EXPECT_EQ(Uploads(), start + 2);
    EXPECT_FALSE(T().textureNeedsUpdate);
}

TEST_F(TiskoraTest, CreateCanvasQuadDividesOutTheScaleOfTheParents) {
    engine::SceneObject& grandParent = world.CreateObject("Root");
    engine::SceneObject& parent = world.CreateObject("Scaled", &grandParent);
    // The parent doubles x and y, so the canvas at local (5, 3) lies at world (10, 6) and its 50 x
    // 40 rectangle covers 100 x 80 world units. The mesh has to hold the unscaled size, because
    // the parent's scale is applied to it again when it is placed.
    parent.localScale = {2.0f, 2.0f, 1.0f};
    engine::SceneObject& canvas = world.CreateObject("DrawingCanvas", &parent);
    canvas.layer = 8;
    auto& rect = canvas.AddComponent<engine::WidgetRect>();
    rect.SetPivot({0.0f, 0.0f});
    rect.SetSize({50.0f, 40.0f});
    canvas.localPosition = {5.0f, 3.0f, 0.0f};
    canvas.AddComponent<engine::MeshRenderer>(std::make_shared<engine::Material>("Canvas"));
    canvas.AddComponent<engine::MeshFilter>(engine::MakeMesh());
    auto& tiskora = canvas.AddComponent<paint::Tiskora>();
    tiskora.createCanvasMesh = true;
    tiskora.tex = engine::MakeTexture(50, 40);
    // This object is built by hand instead of by BuildCanvasScene, and the fixture's StartUp and
    // T() reach the engine through these fields, so they must be filled in first.
    scene.canvas = &canvas;
    scene.tiskora = &tiskora;
    StartUp();

    const engine::Mesh& mesh = *canvas.GetComponent<engine::MeshFilter>()->mesh;
    const std::vector<engine::Vec3> expected{
        {0.0f, 0.0f, 0.0f}, {0.0f, 40.0f, 0.0f}, {50.0f, 40.0f, 0.0f}, {50.0f, 0.0f, 0.0f}};
    // The corners start at (0, 0) and not at (10, 6), so the quad is measured as if the canvas
    // stood at the origin. The position check below confirms that the canvas returned to its
    // place.
    EXPECT_EQ(mesh.vertices, expected) << "half the world corners (0,0)-(100,80)";
    const std::vector<engine::Vec2> uv{{0, 0}, {0, 1}, {1, 1}, {1, 0}};
    EXPECT_EQ(mesh.uv, uv);
    EXPECT_EQ(mesh.triangles, (std::vector<std::int32_t>{0, 1, 2, 0, 2, 3}));
    EXPECT_EQ(mesh.tangents, std::vector<engine::Vec4>(4, engine::Vec4{1, 0, 0, -1}));
    ASSERT_EQ(mesh.normals.size(), 4u);
    EXPECT_EQ(canvas.Position(), (engine::Vec3{10.0f, 6.0f, 0.0f})) << "moved back";

    // Scaled by its parents the quad covers the rectangle's world corners from (10, 6).
    auto* collider = canvas.GetComponent<engine::MeshCollider>();
    ASSERT_NE(collider, nullptr);
    engine::RaycastHit hit;
    // The ray starts 25 right of and 60 above the corner (10, 6). On a quad of 100 x 80 that is 25
    // / 100 = 0.25 and 60 / 80 = 0.75 in texture coordinates.
    ASSERT_TRUE(engine::Raycast(world, {{10.0f + 25.0f, 6.0f + 60.0f, -5.0f}, {0, 0, 1}}, hit));
    EXPECT_EQ(hit.collider.Get(), collider);
    EXPECT_FLOAT_EQ(hit.textureCoord.x, 0.25f);
    EXPECT_FLOAT_EQ(hit.textureCoord.y, 0.75f);
}

TEST_F(TiskoraTest, WithCanvasMeshTheNewSurfaceIsShownByTheRawImage) {
    auto options = Sized(16, 12);
    options.createCanvasMesh = true;
    Build(options);
    auto* renderer = scene.canvas->GetComponent<engine::MeshRenderer>();
    auto* image = scene.canvas->GetComponent<engine::RawImage>();
    EXPECT_EQ(scene.canvas->GetComponents<engine::MeshCollider>().size(), 1u);
    // Start-up is run a second time directly, on an engine that already has its collider, to show
    // that it does not add another.
    T().InitializeEverything();
    EXPECT_EQ(scene.canvas->GetComponents<engine::MeshCollider>().size(), 1u)
        << "a second start-up reuses the collider";
    ASSERT_TRUE(T().SetNewDrawingTexture(16, 12));
    EXPECT_FALSE(renderer->Enabled());
    EXPECT_TRUE(image->Enabled());
    EXPECT_EQ(image->texture, T().tex);

    // Screen pixel (x, y) still paints canvas pixel (x, y).
    UsePlainCircle(1);
    // A brush of radius 1 paints a single pixel, so the exact place can be checked. If the new
    // surface were upside down, the pixel would land in row 12 - 1 - 7 = 4 instead of row 7.
    runner.Step(PointerFrame(true, true, false, Centre(5, 7)));
    EXPECT_EQ(PaintedCount(), 1);
    EXPECT_EQ(PixelAt(5, 7), (engine::Rgba8{255, 0, 0, 255}));
}

}  // namespace
}  // namespace fp::test
