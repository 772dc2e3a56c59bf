/*
 * Pins down how anchors, pivot, size delta and anchored position turn into a rectangle on the
 * screen. Each test builds a short chain of widgets under a root canvas of 1280 by 800 units, sets
 * the layout values and compares world corners, which are in screen pixels. Later steps change the
 * screen, a parent or a scale and read the same child again, so they also show that results follow
 * such changes without the child being set anew. Corners are numbered from bottom-left clockwise.
 */
#include "engine/ui/widget_rect.hpp"

#include <gtest/gtest.h>

#include <cmath>

#include "engine/ui/root_canvas.hpp"
#include "support/world_fixture.hpp"

namespace {

using engine::RootCanvas;
using engine::Vec2;
using engine::Vec3;
using engine::WidgetRect;

class WidgetRectTest : public fp::test::WorldTest {
  protected:
    WidgetRect& AddWidget(const char* name, engine::SceneObject& parent) {
        return world.CreateObject(name, &parent).AddComponent<WidgetRect>();
    }
};

// Compares x and y only; z is ignored, which is why the tests pass 0 for it.
void ExpectNear(Vec3 actual, Vec3 expected) {
    EXPECT_NEAR(actual.x, expected.x, 1e-3f);
    EXPECT_NEAR(actual.y, expected.y, 1e-3f);
}

TEST_F(WidgetRectTest, RootCanvasAtReferenceSizeMapsCanvasUnitsToScreenPixels) {
    RootCanvas& canvas = RootCanvas::Create(world);
    WidgetRect& child = AddWidget("Child", canvas.Object());
    child.SetAnchors({0.0f, 0.0f}, {0.0f, 0.0f});
    child.SetPivot({0.0f, 0.0f});
    child.SetSizeDelta({200.0f, 100.0f});
    child.SetAnchoredPosition({10.0f, 20.0f});

    const auto corners = child.GetWorldCorners();
    ExpectNear(corners[0], {10, 20, 0});    // bottom-left
    ExpectNear(corners[1], {10, 120, 0});   // top-left
    ExpectNear(corners[2], {210, 120, 0});  // top-right
    ExpectNear(corners[3], {210, 20, 0});   // bottom-right
    // The two anchors coincide, so the anchor span is zero and the size equals the size delta.
    EXPECT_EQ(child.RectSize(), (Vec2{200.0f, 100.0f}));

    const auto root = canvas.Object().GetComponent<WidgetRect>()->GetWorldCorners();
    ExpectNear(root[0], {0, 0, 0});
    ExpectNear(root[2], {1280, 800, 0});
}

TEST_F(WidgetRectTest, CanvasScalerFollowsWidthHeightOrTheirGeometricMean) {
    // match 0 follows the width, 1 the height, and values between mix the two ratios on a
    // logarithmic scale.
    struct Case {
        Vec2 screen;
        float match;
        float scale;
    };
    // The ratios are taken against 1280 by 800. A 2560 by 800 screen gives 2 and 1, so match 0.5
    // yields sqrt(2 * 1), about 1.414. A 640 by 800 screen gives 0.5 and 1, and match 0.25 leaves
    // the width a weight of 0.75, so 0.5 to the power 0.75, about 0.595.
    const Case cases[] = {
        {{2560, 1600}, 0.5f, 2.0f},            // same aspect: every match gives 2
        {{2560, 800}, 0.0f, 2.0f},             // width only
        {{2560, 800}, 1.0f, 1.0f},             // height only
        {{2560, 800}, 0.5f, std::sqrt(2.0f)},  // exp(mean of logs)
        {{640, 800}, 0.25f, std::pow(0.5f, 0.75f)},
    };
    RootCanvas& canvas = RootCanvas::Create(world);
    WidgetRect& stretched = AddWidget("Full", canvas.Object());
    stretched.SetAnchors({0.0f, 0.0f}, {1.0f, 1.0f});
    // With anchors at opposite corners the size delta is added to the parent's size, so zero means
    // exactly as large as the canvas.
    stretched.SetSizeDelta({0.0f, 0.0f});
    stretched.SetAnchoredPosition({0.0f, 0.0f});
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.screen.x << "x" << c.screen.y << " match " << c.match);
        canvas.SetMatchWidthOrHeight(c.match);
        world.SetScreen({static_cast<int>(c.screen.x), static_cast<int>(c.screen.y)});
        EXPECT_NEAR(canvas.ScaleFactor(), c.scale, 1e-4f);  // the mapping follows at once
        runner.Step();                                      // the layout in the next frame
        EXPECT_NEAR(canvas.ScaleFactor(), c.scale, 1e-4f);
        // The far corner of the screen in canvas units: at scale 1.414, 2560 pixels are about 1810
        // units, so the canvas itself grows wider than 1280.
        const Vec2 canvasUnits = canvas.ScreenToCanvas({c.screen.x, c.screen.y});
        EXPECT_NEAR(canvasUnits.x, c.screen.x / c.scale, 1e-2f);
        EXPECT_NEAR(canvasUnits.y, c.screen.y / c.scale, 1e-2f);
        // A stretched child covers the whole screen, in pixels, whatever the scale.
        const auto corners = stretched.GetWorldCorners();
        ExpectNear(corners[0], {0, 0, 0});
        ExpectNear(corners[2], {c.screen.x, c.screen.y, 0});
    }
}

TEST_F(WidgetRectTest, AnchorsPivotAndParentResizeKeepAnchoredPosition) {
    RootCanvas& canvas = RootCanvas::Create(world);
    WidgetRect& panel = AddWidget("Panel", canvas.Object());
    panel.SetSizeDelta({400.0f, 200.0f});  // centred: anchors and pivot 0.5
    panel.SetAnchoredPosition({0.0f, 0.0f});
    // The canvas centre is (640, 400); half the panel's size, (200, 100), taken off it gives (440,
    // 300).
    ExpectNear(panel.GetWorldCorners()[0], {440, 300, 0});

    // A child pinned to the panel's top-right corner.
    WidgetRect& badge = AddWidget("Badge", panel.Object());
    badge.SetAnchors({1.0f, 1.0f}, {1.0f, 1.0f});
    badge.SetPivot({1.0f, 1.0f});
    badge.SetSizeDelta({20.0f, 10.0f});
    badge.SetAnchoredPosition({-5.0f, -5.0f});
    // The panel's top-right corner is (840, 500), and the badge's own top-right corner sits 5
    // units inside it on each axis.
    ExpectNear(badge.GetWorldCorners()[2], {835, 495, 0});

    // Growing the panel moves the badge with the corner; its anchored position stays.
    panel.SetSizeDelta({600.0f, 200.0f});
    // The panel grows evenly about its centred pivot, so 200 more units of width move the right
    // edge by only 100, from 840 to 940.
    ExpectNear(badge.GetWorldCorners()[2], {935, 495, 0});
    EXPECT_NEAR(badge.AnchoredPosition().x, -5.0f, 1e-4f);

    // Local scale of the panel scales the badge about the panel's pivot.
    panel.Object().localScale = {2.0f, 2.0f, 1.0f};
    // Measured from the panel's pivot, the badge's corner is at (300 - 5, 100 - 5) = (295, 95).
    // The scale doubles that offset, while the pivot stays at (640, 400).
    ExpectNear(badge.GetWorldCorners()[2], {640 + 2 * 295, 400 + 2 * 95, 0});
    // In unscaled panel units the badge spans x from 275 to 295 and y from 85 to 95. So the offset
    // (290, 90) is inside and (300, 90) is just past its right edge.
    EXPECT_TRUE(badge.ContainsWorldPoint({640 + 2 * 290, 400 + 2 * 90}));
    EXPECT_FALSE(badge.ContainsWorldPoint({640 + 2 * 300, 400 + 2 * 90}));

    // Setting the size under stretched anchors.
    WidgetRect& fill = AddWidget("Fill", panel.Object());
    fill.SetAnchors({0.0f, 0.0f}, {1.0f, 1.0f});
    fill.SetSize({100.0f, 50.0f});
    EXPECT_EQ(fill.RectSize(), (Vec2{100.0f, 50.0f}));
    // The delta is the wanted size minus the anchor span. The panel's rectangle is 600 by 200 and
    // its local scale does not count, so 100 - 600 = -500 and 50 - 200 = -150.
    EXPECT_EQ(fill.SizeDelta(), (Vec2{-500.0f, -150.0f}));
}

TEST_F(WidgetRectTest, LocalPositionAndAnchoredPositionAreOneTruth) {
    RootCanvas& canvas = RootCanvas::Create(world);
    WidgetRect& item = AddWidget("Item", canvas.Object());
    item.SetAnchors({0.0f, 1.0f}, {0.0f, 1.0f});  // top-left of the canvas
    item.SetAnchoredPosition({30.0f, -40.0f});
    EXPECT_NEAR(item.Object().localPosition.x, 30.0f, 1e-4f);
    // The local position is measured from the canvas's bottom-left corner, the anchored one from
    // its top-left: 800 - 40 = 760.
    EXPECT_NEAR(item.Object().localPosition.y, 760.0f, 1e-4f);
    item.Object().localPosition = {0.0f, 700.0f, 0.0f};
    // Writing the local position directly is seen by the widget too: 700 - 800 = -100. Neither
    // value may be cached apart from the other.
    EXPECT_NEAR(item.AnchoredPosition().y, -100.0f, 1e-4f);
}

}  // namespace
