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

// The canvas object and the engine's paint mask both use this number. They have to agree, or the
// engine would look for touches on another layer.
constexpr int kLayer = 8;

// Screen, reference resolution and picture are all 200 x 100 at the start, so one screen pixel is
// one canvas unit and one picture pixel: a tap at (150.5, 50.5) paints around picture pixel (150,
// 50).
class KeepPictureTest : public fp::test::WorldTest {
  protected:
    KeepPictureTest() {
        world.SetScreen({200, 100});
        root = &engine::RootCanvas::Create(world, "Canvas");
        root->SetReferenceResolution({200.0f, 100.0f});
        engine::SceneObject& cameraObject = world.CreateObject("Main Camera");
        cameraObject.tag = "MainCamera";
        cameraObject.AddComponent<engine::Camera>();
        // The fit is given the root canvas and sets its units when the window turns: at 100 x 200
        // pixels the canvas has to become 200 x 400 units.
        cameraObject.AddComponent<painting::ScreenFit>().canvases = {root};

        engine::SceneObject& canvas = world.CreateObject("DrawingCanvas", &root->Object());
        canvas.layer = kLayer;
        auto& rect = canvas.AddComponent<engine::WidgetRect>();
        // Anchors from corner to corner with a size delta of zero make the canvas fill its parent,
        // which is the room the picture is later fitted into.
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
        // Opaque blue, which is the colour that Blue looks for.
        engine->paintColor = {0, 0, 255, 255};
        engine->multitouchEnabled = true;
        canvas.AddComponent<painting::KeepPictureOnResize>();
        // The components get 0.2 s to start before painting is switched on, so each test begins
        // with a prepared picture.
        runner.StepSeconds(0.2);
        engine->drawEnabled = true;
    }

    // A tap takes two frames, Began and Ended at the same place, so it leaves one dot and no
    // finger down.
    void Tap(engine::Vec2 at) {
        engine::InputFrame frame;
        frame.touches = {{0, engine::TouchPhase::Began, at}};
        runner.Step(frame);
        frame.touches[0].phase = engine::TouchPhase::Ended;
        runner.Step(frame);
    }
    // Four bytes per pixel, row by row: (150, 50) starts at (50 * 200 + 150) * 4 = 40600, with red
    // there and blue at 40602. White also has a high blue, so the low red is what tells a painted
    // pixel from an empty one.
    bool Blue(int x, int y) const {
        const std::size_t at = (static_cast<std::size_t>(y) * engine->TexWidth() + x) * 4;
        return engine->pixels[at] < 60 && engine->pixels[at + 2] > 200;
    }

    engine::RootCanvas* root = nullptr;
    paint::Tiskora* engine = nullptr;
};

TEST_F(KeepPictureTest, TurningTheWindowShowsThePictureFittedAndFingersPaintWhereTheyTouch) {
    Tap({150.5f, 50.5f});
    ASSERT_TRUE(Blue(150, 50));

    world.SetScreen({100, 200});  // turned to portrait: the canvas is 200 x 400 units
    // The new layout is worked out in a step, so one has to run before the next tap. The picture
    // itself must keep its 200 x 100 pixels.
    runner.Step();
    ASSERT_EQ(engine->TexWidth(), 200);
    ASSERT_EQ(engine->TexHeight(), 100);
    EXPECT_TRUE(Blue(150, 50));

    // The picture fills the width and sits in the middle: screen pixels 0..100 x 75..125. One
    // screen pixel is two picture pixels, so screen (25, 100) lies over picture pixel (50, 50).
    Tap({25.25f, 100.25f});
    // Traced: x is 25.25 * 2 = 50.5 and y is (100.25 - 75) * 2 = 50.5, which gives pixel (50, 50).
    EXPECT_TRUE(Blue(50, 50));
    // Pixel (100, 50) lies halfway between the first dot at 150 and this one at 50, so a line
    // joining the two taps would have coloured it.
    EXPECT_FALSE(Blue(100, 50));
}

TEST_F(KeepPictureTest, AnyNumberOfResizesAndTurnsLeavesEveryPixelAsItWas) {
    Tap({150.5f, 50.5f});
    Tap({20.5f, 80.5f});
    // A full copy, so that a single byte changed by any of the resizes below is noticed.
    const std::vector<std::uint8_t> painted = engine->pixels;

    // The list mixes turns, larger windows and extreme shapes such as 37 x 999 and 640 x 50. It
    // ends on 200 x 100, the first shape, which the checks after the loop rely on.
    const engine::Screen screens[] = {{500, 800}, {100, 200}, {1280, 800}, {37, 999},
                                      {200, 100}, {640, 50},  {200, 100}};
    for (const engine::Screen& screen : screens) {
        world.SetScreen(screen);
        runner.Step();
        ASSERT_EQ(engine->TexWidth(), 200) << screen.width << "x" << screen.height;
        ASSERT_EQ(engine->TexHeight(), 100) << screen.width << "x" << screen.height;
        ASSERT_EQ(engine->pixels, painted) << screen.width << "x" << screen.height;
    }
    // Back on the first shape the picture covers the canvas again, as it did before.
    const auto corners = engine->Object().GetComponent<engine::WidgetRect>()->GetWorldCorners();
    // Corner 0 is the lower left and corner 2 the upper right, so these two give the whole
    // rectangle.
    EXPECT_FLOAT_EQ(corners[0].x, 0.0f);
    EXPECT_FLOAT_EQ(corners[0].y, 0.0f);
    EXPECT_FLOAT_EQ(corners[2].x, 200.0f);
    EXPECT_FLOAT_EQ(corners[2].y, 100.0f);
    Tap({150.5f, 50.5f});
    EXPECT_EQ(engine->pixels, painted);  // the same dot again, in the same place
}

TEST_F(KeepPictureTest, APictureOfAnotherSizeIsShownFittedWithItsOwnShape) {
    // The scale is the smaller of 200 / 50 = 4 and 100 / 100 = 1, so the picture stays 50 x 100
    // units. Centred, it begins at (200 - 50) / 2 = 75 and ends at 125.
    ASSERT_TRUE(engine->SetNewDrawingTexture(50, 100));  // a tall picture on a wide window
    runner.Step();
    const auto corners = engine->Object().GetComponent<engine::WidgetRect>()->GetWorldCorners();
    EXPECT_FLOAT_EQ(corners[0].x, 75.0f);
    EXPECT_FLOAT_EQ(corners[0].y, 0.0f);
    EXPECT_FLOAT_EQ(corners[2].x, 125.0f);
    EXPECT_FLOAT_EQ(corners[2].y, 100.0f);
    Tap({100.5f, 10.5f});  // the middle column, near the bottom
    // 100.5 - 75 = 25.5 gives column 25, and the row is 10 as the scale is 1.
    EXPECT_TRUE(Blue(25, 10));
    Tap({10.5f, 50.5f});  // beside the picture: nothing is painted
    // The area around the dot at (25, 10) is left out, and the rest has to be white still. Had the
    // tap beside the picture been moved to its edge, it would show at column 0, row 50, which is
    // checked.
    for (std::size_t at = 0; at < engine->pixels.size(); at += 4) {
        const int x = static_cast<int>(at / 4 % 50);
        const int y = static_cast<int>(at / 4 / 50);
        if (x < 12 || y > 20) {
            ASSERT_EQ(engine->pixels[at + 2], 255) << x << "," << y;
            ASSERT_EQ(engine->pixels[at], 255) << x << "," << y;
        }
    }
}

TEST_F(KeepPictureTest, AFingerThatComesOntoThePictureFromBesideItStartsItsStrokeThere) {
    // This stroke ends at picture pixel (150, 50) and so leaves a last position behind, from which
    // a wrong line could start after the turn.
    Tap({150.5f, 50.5f});
    world.SetScreen({100, 200});  // the picture is at screen pixels 0..100 x 75..125
    runner.Step();
    engine::InputFrame frame;
    frame.touches = {{0, engine::TouchPhase::Began, {50.25f, 20.25f}}};  // below the picture
    runner.Step(frame);
    frame.touches[0] = {0, engine::TouchPhase::Moved, {50.25f, 100.25f}};
    runner.Step(frame);
    frame.touches[0].phase = engine::TouchPhase::Ended;
    runner.Step(frame);
    // The finger enters at x 50.25 * 2 = 100.5 and y (100.25 - 75) * 2 = 50.5. Its Began lay below
    // the picture, so the first dot is due at the move.
    EXPECT_TRUE(Blue(100, 50));
    // The layout change forgot the last positions: a joining line would start at the corner.
    EXPECT_FALSE(Blue(50, 25)) << "no line from elsewhere";
    EXPECT_FALSE(Blue(125, 50)) << "no line from where the last stroke ended";
}

TEST(FittedSize, KeepsTheShapeAndFitsTheRoom) {
    struct Case {
        engine::Vec2 picture, room, fitted;
    };
    // The smaller of the two ratios decides: 200 x 100 in 100 x 400 gives 0.5 and so 100 x 50. A
    // small picture is enlarged too, as 1280 x 800 in 2560 x 1600 shows. A width of zero has no
    // shape to keep, so the whole room is the answer.
    const Case cases[] = {
        {{200, 100}, {200, 100}, {200, 100}},      {{200, 100}, {200, 400}, {200, 100}},
        {{200, 100}, {100, 400}, {100, 50}},       {{100, 400}, {200, 200}, {50, 200}},
        {{1280, 800}, {2560, 1600}, {2560, 1600}}, {{0, 100}, {30, 40}, {30, 40}},
    };
    for (const Case& c : cases) {
        const engine::Vec2 got = painting::KeepPictureOnResize::FittedSize(c.picture, c.room);
        EXPECT_FLOAT_EQ(got.x, c.fitted.x) << c.picture.x << "x" << c.picture.y;
        EXPECT_FLOAT_EQ(got.y, c.fitted.y) << c.picture.x << "x" << c.picture.y;
    }
}

}  // namespace
