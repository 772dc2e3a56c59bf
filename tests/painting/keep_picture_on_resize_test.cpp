// A window that changes shape keeps the picture whole and the fingers painting where they touch.
#include "painting/keep_picture_on_resize.hpp"

#include <gtest/gtest.h>

#include "engine/core/scene_object.hpp"
#include "engine/core/world.hpp"
#include "engine/graphics/camera.hpp"
#include "engine/graphics/mesh_filter.hpp"
#include "engine/physics/layer_mask.hpp"
#include "engine/ui/raw_image.hpp"
#include "engine/ui/root_canvas.hpp"
#include "engine/ui/widget_rect.hpp"
#include "paint/tiskora.hpp"
#include "painting/screen_fit.hpp"
#include "support/world_fixture.hpp"

namespace {

constexpr int kLayer = 8;

class KeepPictureTest : public fp::test::WorldTest {
  protected:
    KeepPictureTest() {
        world.SetScreen({200, 100});
        root = &engine::RootCanvas::Create(world, "Canvas");
        root->SetReferenceResolution({200.0f, 100.0f});
        engine::SceneObject& cameraObject = world.CreateObject("Main Camera");
        cameraObject.tag = "MainCamera";
        cameraObject.AddComponent<engine::Camera>();
        cameraObject.AddComponent<painting::ScreenFit>().canvases = {root};

        engine::SceneObject& canvas = world.CreateObject("DrawingCanvas", &root->Object());
        canvas.layer = kLayer;
        auto& rect = canvas.AddComponent<engine::WidgetRect>();
        rect.SetAnchors({0.0f, 0.0f}, {1.0f, 1.0f});
        rect.SetSizeDelta({0.0f, 0.0f});
        rect.SetAnchoredPosition({0.0f, 0.0f});
        canvas.AddComponent<engine::RawImage>();
        canvas.AddComponent<engine::MeshFilter>(engine::MakeMesh());
        engine = &canvas.AddComponent<paint::Tiskora>();
        engine->createCanvasMesh = true;
        engine->paintLayerMask = engine::LayerMask::OfLayer(kLayer);
        engine->tex = engine::MakeTexture(200, 100);
        engine->drawMode = paint::DrawMode::Default;
        engine->brushSize = 8;
        engine->useAdditiveColors = false;
        engine->paintColor = {0, 0, 255, 255};
        engine->multitouchEnabled = true;
        canvas.AddComponent<painting::KeepPictureOnResize>();
        runner.StepSeconds(0.2);
        engine->drawEnabled = true;
    }

    void Tap(engine::Vec2 at) {
        engine::InputFrame frame;
        frame.touches = {{0, engine::TouchPhase::Began, at}};
        runner.Step(frame);
        frame.touches[0].phase = engine::TouchPhase::Ended;
        runner.Step(frame);
    }
    bool Blue(int x, int y) const {
        const std::size_t at = (static_cast<std::size_t>(y) * engine->TexWidth() + x) * 4;
        return engine->pixels[at] < 60 && engine->pixels[at + 2] > 200;
    }

    engine::RootCanvas* root = nullptr;
    paint::Tiskora* engine = nullptr;
};

TEST_F(KeepPictureTest, TurningTheWindowFitsThePictureWholeAndFingersPaintWhereTheyTouch) {
    Tap({150.5f, 50.5f});
    ASSERT_TRUE(Blue(150, 50));

    world.SetScreen({100, 200});  // turned to portrait: the canvas is 200 x 400 units
    runner.Step();
    ASSERT_EQ(engine->TexWidth(), 200);
    ASSERT_EQ(engine->TexHeight(), 400);
    // The old 200 x 100 picture, whole and unscaled, centred: its (150, 50) is now (150, 200).
    EXPECT_TRUE(Blue(150, 200));
    EXPECT_GE(engine->tex->ApplyCount(), 1);

    // One screen pixel is two canvas units now: screen (25, 50) lies over canvas pixel (50, 100).
    Tap({25.25f, 50.25f});
    EXPECT_TRUE(Blue(50, 100));

    world.SetScreen({200, 100});  // back: the 200 x 400 picture shrinks to 50 x 100 to fit
    runner.Step();
    ASSERT_EQ(engine->TexWidth(), 200);
    ASSERT_EQ(engine->TexHeight(), 100);
    // The first dot, scaled to a quarter and blended with the white around it.
    const std::size_t at = (static_cast<std::size_t>(50) * 200 + 75 + 150 / 4) * 4;
    EXPECT_GT(engine->pixels[at + 2] - engine->pixels[at], 40);
}

}  // namespace
