// Any window shape: the camera maps screen pixels onto the widgets' world space, and the whole
// reference rectangle of the screen's widget tree fits, landscape or portrait.
#include "painting/screen_fit.hpp"

#include <gtest/gtest.h>

#include "engine/core/scene_object.hpp"
#include "engine/core/world.hpp"
#include "engine/graphics/camera.hpp"
#include "engine/ui/root_canvas.hpp"
#include "engine/ui/widget_rect.hpp"
#include "support/world_fixture.hpp"

namespace {

// A bare canvas plus a tagged camera carrying the fit component. No scene file is loaded, so the
// rectangle under test comes from the root canvas and the fit alone.
class ScreenFitTest : public fp::test::WorldTest {
  protected:
    ScreenFitTest() {
        root = &engine::RootCanvas::Create(world, "Canvas");
        engine::SceneObject& cameraObject = world.CreateObject("Main Camera");
        cameraObject.tag = "MainCamera";
        camera = &cameraObject.AddComponent<engine::Camera>();
        fit = &cameraObject.AddComponent<painting::ScreenFit>();
        // The fit is handed its canvas explicitly, so the root has to exist before this line.
        fit->canvases = {root};
    }
    engine::RootCanvas* root = nullptr;
    engine::Camera* camera = nullptr;
    painting::ScreenFit* fit = nullptr;
};

TEST_F(ScreenFitTest, EveryWindowShapeFitsTheReferenceAndMapsPixelsOntoWidgets) {
    // The shapes lie on both sides of the reference ratio of 1.6. At 1024 x 768 the width is the
    // tight side: the scale is 0.8 and the height grows to 960. At 1890 x 810 the height is tight:
    // the scale is 1.0125 and the width grows to about 1867.
    const engine::Screen screens[] = {{1280, 800}, {2560, 1600}, {1024, 768}, {1890, 810},
                                      {800, 1280}, {810, 1890},  {600, 800}};
    for (const engine::Screen screen : screens) {
        world.SetScreen(screen);
        // The rectangle is read after a whole frame, so the components have run with the new
        // screen size.
        runner.Step();
        const engine::Vec2 size = root->Object().GetComponent<engine::WidgetRect>()->RectSize();
        EXPECT_GE(size.x + 0.01f, 1280.0f) << screen.width << " x " << screen.height;
        EXPECT_GE(size.y + 0.01f, 800.0f) << screen.width << " x " << screen.height;
        EXPECT_TRUE(std::abs(size.x - 1280.0f) < 0.01f || std::abs(size.y - 800.0f) < 0.01f)
            << "one side matches the reference";
        // Opposite corners are enough to catch a wrong scale, a wrong offset or a flipped axis.
        for (const engine::Vec2 pixel :
             {engine::Vec2{0.0f, 0.0f}, engine::Vec2{static_cast<float>(screen.width) - 1.0f,
                                                     static_cast<float>(screen.height) - 1.0f}}) {
            const engine::Vec3 point = camera->ScreenToWorldPoint({pixel.x, pixel.y, 10.0f});
            EXPECT_NEAR(point.x, pixel.x, 0.01f);
            EXPECT_NEAR(point.y, pixel.y, 0.01f);
        }
    }
}

}  // namespace
