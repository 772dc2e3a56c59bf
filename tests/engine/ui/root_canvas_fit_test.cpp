/*
 * Tests how a root canvas fits a layout to screens of different shapes and pixel densities. The
 * fixture builds a small home screen; a test shows it on a screen, which runs one frame, and then
 * measures the widgets' corners in device pixels. Several tests turn the screen from upright to
 * sideways to see that changes made for one shape are undone for the other. The last test stands
 * apart and checks which part of its sprite a covering image shows.
 */
#include "engine/ui/root_canvas.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "engine/animation/animator.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/widget_rect.hpp"
#include "support/world_fixture.hpp"

namespace {

using engine::RootCanvas;
using engine::Vec2;
using engine::WidgetRect;

// A phone's browser: 3 device pixels to a CSS pixel, 160 CSS pixels to the inch.
constexpr float kPhonePixelsPerMillimetre = 3.0f * 160.0f / 25.4f;

// The home screen's shape: a 120-unit corner button, a 320-unit play button and a popup panel
// wider than a phone held upright, with its close button at the panel's corner.
class RootCanvasFitTest : public fp::test::WorldTest {
  protected:
    RootCanvasFitTest() {
        canvas = &RootCanvas::Create(world);
        corner = &AddButton("Corner", canvas->Object(), {1, 1}, {-90, -90}, 120);
        AddButton("Play", canvas->Object(), {0.5f, 0.5f}, {0, -110}, 320);
        // Anchored to all four corners with no size of its own, so the popup stretches over the
        // whole canvas.
        WidgetRect& popup = AddWidget("PopUp", canvas->Object());
        popup.SetAnchors({0, 0}, {1, 1});
        popup.SetSizeDelta({0, 0});
        popup.SetAnchoredPosition({0, 0});
        panel = &AddWidget("Body", popup.Object());
        panel->SetSizeDelta({900, 540});
        panel->SetAnchoredPosition({0, 0});
        // A child of the panel, so whatever shrinks the panel shrinks this button with it.
        close = &AddButton("Close", panel->Object(), {0.5f, 0.5f}, {410, 230}, 120);
    }

    WidgetRect& AddWidget(const char* name, engine::SceneObject& parent) {
        return world.CreateObject(name, &parent).AddComponent<WidgetRect>();
    }
    // Both anchors are the same point, so the size delta is the button's full size in canvas units
    // and does not depend on the parent's size.
    WidgetRect& AddButton(const char* name, engine::SceneObject& parent, Vec2 anchor, Vec2 at,
                          float side) {
        WidgetRect& rect = AddWidget(name, parent);
        rect.SetAnchors(anchor, anchor);
        rect.SetSizeDelta({side, side});
        rect.SetAnchoredPosition(at);
        rect.Object().AddComponent<engine::Button>();
        return rect;
    }
    // The new screen is set before the frame runs, so positions read after this call belong to it.
    void Show(engine::Screen screen) {
        world.SetScreen(screen);
        runner.Step();
    }
    // Corners 0 and 2 lie diagonally opposite, so their difference gives width and height after
    // all scaling. The shorter one counts, as a button must be large enough both ways.
    static float Side(const WidgetRect& rect) {
        const auto corners = rect.GetWorldCorners();
        return std::min(corners[2].x - corners[0].x, corners[2].y - corners[0].y);
    }
    // Half a pixel of slack on each edge allows for rounding.
    static bool Inside(const WidgetRect& rect, engine::Screen screen) {
        const auto corners = rect.GetWorldCorners();
        return corners[0].x >= -0.5f && corners[0].y >= -0.5f &&
               corners[2].x <= screen.width + 0.5f && corners[2].y <= screen.height + 0.5f;
    }

    RootCanvas* canvas = nullptr;
    WidgetRect* corner = nullptr;
    WidgetRect* panel = nullptr;
    WidgetRect* close = nullptr;
};

TEST_F(RootCanvasFitTest, AScreenOfUnknownSizeKeepsThePlainScaling) {
    Show({1170, 2532});
    // Against the 1280 x 800 reference the ratios are 0.914 and 3.165; the root of their product
    // is about 1.701. At that scale the 900-unit panel is about 1531 pixels wide, more than the
    // screen's 1170.
    EXPECT_NEAR(canvas->ScaleFactor(), 1.7013f, 1e-3f);  // the mean of the logs, as always
    EXPECT_FALSE(Inside(*panel, {1170, 2532})) << "no fitting without a physical size";
    Show({1280, 800});
    EXPECT_FLOAT_EQ(canvas->ScaleFactor(), 1.0f);
}

TEST_F(RootCanvasFitTest, ThePhoneLayoutKeepsEveryButtonInsideAndNineMillimetresAcross) {
    // The phone has about 18.9 pixels to the millimetre, so nine millimetres are about 170 pixels.
    const float nineMillimetres = RootCanvas::kMinimumButtonMillimetres * kPhonePixelsPerMillimetre;
    for (const engine::Screen screen : {engine::Screen{1170, 2532, kPhonePixelsPerMillimetre},
                                        engine::Screen{2532, 1170, kPhonePixelsPerMillimetre}}) {
        SCOPED_TRACE(testing::Message() << screen.width << "x" << screen.height);
        Show(screen);
        for (const WidgetRect* rect : {corner, close}) {
            EXPECT_TRUE(Inside(*rect, screen)) << rect->Object().Name();
        }
        EXPECT_TRUE(Inside(*panel, screen));
        EXPECT_GE(Side(*corner), nineMillimetres - 0.5f);
        // At a scale of 1.701, a panel shrunk from 1531 to 1170 pixels would leave this button
        // about 156 pixels wide, below the minimum of 170.
        EXPECT_GE(Side(*close), nineMillimetres - 0.5f) << "a shrunk panel's button grows back";
    }
}

TEST_F(RootCanvasFitTest, AGrownBackButtonKeepsItsSizeWhenItsPressAnimationSetsItsScale) {
    const engine::Screen upright{1170, 2532, kPhonePixelsPerMillimetre};
    Show(upright);
    // Written after the frame and with no further one, as an animation would. The button must
    // still be large enough, so its growth has to be kept in its size and not in this scale.
    close->Object().localScale = {1.0f, 1.0f, 1.0f};  // the idle pose of its press animation
    EXPECT_GE(Side(*close),
              RootCanvas::kMinimumButtonMillimetres * kPhonePixelsPerMillimetre - 0.5f);
    EXPECT_TRUE(Inside(*close, upright));
    Show({2532, 1170, kPhonePixelsPerMillimetre});  // held sideways the panel fits: its own size
    EXPECT_EQ(close->SizeDelta(), (Vec2{120, 120}));
}

TEST_F(RootCanvasFitTest, TheReferenceLayoutStaysAsItIsAtTheReferenceSize) {
    // A tablet at the reference size, with its physical size known: nothing moves or shrinks.
    Show({1280, 800, 5.0f});
    EXPECT_FLOAT_EQ(canvas->ScaleFactor(), 1.0f);
    EXPECT_FLOAT_EQ(panel->Object().localScale.x, 1.0f);
    EXPECT_FLOAT_EQ(Side(*close), 120.0f);
}

TEST_F(RootCanvasFitTest, APanelShrunkForPortraitGetsItsOwnScaleBackInLandscape) {
    Show({1170, 2532, kPhonePixelsPerMillimetre});
    EXPECT_LT(panel->Object().localScale.x, 1.0f);
    Show({2532, 1170, kPhonePixelsPerMillimetre});
    EXPECT_FLOAT_EQ(panel->Object().localScale.x, 1.0f);
    EXPECT_FLOAT_EQ(panel->Object().localScale.y, 1.0f);
}

TEST_F(RootCanvasFitTest, ARowOfColoursTooWideForAnUprightPhoneBreaksIntoRowsAndBack) {
    WidgetRect& row = AddWidget("Colors", canvas->Object());
    // Spans the full width along the bottom edge; 132 high and centred at 66, it starts exactly at
    // that edge.
    row.SetAnchors({0, 0}, {1, 0});
    row.SetPivot({0.5f, 0.5f});
    row.SetSizeDelta({0, 132});
    row.SetAnchoredPosition({0, 66});
    std::vector<WidgetRect*> colours;
    for (int i = 0; i < 9; ++i) {
        // Centres run from -464 to 464, so with 100-unit buttons the row is 1028 units wide. At a
        // scale of 1.701 that is about 1749 pixels, too wide for 1170 but not for 2532.
        colours.push_back(
            &AddButton("Color", row.Object(), {0.5f, 0}, {-464.0f + 116.0f * i, 66}, 100));
    }
    const float nineMillimetres = RootCanvas::kMinimumButtonMillimetres * kPhonePixelsPerMillimetre;
    const engine::Screen upright{1170, 2532, kPhonePixelsPerMillimetre};
    Show(upright);
    for (const WidgetRect* colour : colours) {
        EXPECT_TRUE(Inside(*colour, upright));
        EXPECT_GE(Side(*colour), nineMillimetres - 0.5f);
    }
    // World y grows upwards: the bottom edge of the first colour has to lie above the top edge of
    // the last.
    EXPECT_GT(colours[0]->GetWorldCorners()[0].y, colours[8]->GetWorldCorners()[2].y)
        << "the first colours move up a row";
    Show({2532, 1170, kPhonePixelsPerMillimetre});
    for (int i = 0; i < 9; ++i) {
        EXPECT_FLOAT_EQ(colours[i]->AnchoredPosition().x, -464.0f + 116.0f * i);
        EXPECT_FLOAT_EQ(colours[i]->AnchoredPosition().y, 66.0f);
    }
}

TEST_F(RootCanvasFitTest, AnAnimatedPanelIsFittedThroughItsPopupWhoseBackdropStillCovers) {
    WidgetRect& popup = AddWidget("PopUpStamps", canvas->Object());
    popup.SetAnchors({0, 0}, {1, 1});
    popup.SetSizeDelta({0, 0});
    popup.SetAnchoredPosition({0, 0});
    popup.Object().AddComponent<engine::Animator>();
    WidgetRect& backdrop = AddWidget("Backdrop", popup.Object());
    backdrop.SetAnchors({0, 0}, {1, 1});
    backdrop.SetSizeDelta({0, 0});
    backdrop.SetAnchoredPosition({0, 0});
    WidgetRect& holder = AddWidget("AnimationHolder", popup.Object());
    holder.SetSizeDelta({780, 330});
    holder.SetAnchoredPosition({0, 0});
    // The panel is fitted while its scale is 0, so the fit has to go by its size of 780 x 330 and
    // not by what it covers at that moment.
    holder.Object().localScale = {0, 0, 1};  // closed: the animation opens it to 1
    WidgetRect& stamp = AddButton("stamp0", holder.Object(), {0.5f, 0.5f}, {-300, 62}, 110);
    const engine::Screen upright{1170, 2532, kPhonePixelsPerMillimetre};
    Show(upright);
    // Set without another frame, so a fit stored in this scale would be lost here. It has to come
    // from the popup above.
    holder.Object().localScale = {1, 1, 1};  // opened
    EXPECT_TRUE(Inside(holder, upright));
    EXPECT_TRUE(Inside(stamp, upright));
    // The backdrop is a child of the fitted popup and would shrink with it, yet it must still
    // reach both sides of the screen.
    const auto covered = backdrop.GetWorldCorners();
    EXPECT_LE(covered[0].x, 0.5f);
    EXPECT_GE(covered[2].x, upright.width - 0.5f);
}

TEST(ImageCoverTest, ACoveringImageShowsTheMiddleOfItsSpriteAtItsOwnShape) {
    engine::World world;
    world.SetLogToStderr(false);
    engine::SceneObject& object = world.CreateObject("Background");
    WidgetRect& rect = object.AddComponent<WidgetRect>();
    engine::Image& image = object.AddComponent<engine::Image>();
    image.sprite = std::make_shared<engine::Texture>(1280, 800);
    image.scaleMode = engine::ImageScaleMode::Cover;
    rect.SetSizeDelta({400, 800});  // a tall screen: 0.5 / 1.6 of the sprite's width shows
    auto quad = image.Quad();
    ASSERT_TRUE(quad);
    // The visible share is 0.3125, centred, so u runs from 0.34375 to 0.65625.
    EXPECT_NEAR(quad->uv.min.x, (1.0f - 0.3125f) / 2.0f, 1e-5f);
    EXPECT_NEAR(quad->uv.max.x, 1.0f - (1.0f - 0.3125f) / 2.0f, 1e-5f);
    EXPECT_FLOAT_EQ(quad->uv.min.y, 0.0f);
    rect.SetSizeDelta({1280, 400});  // a wide one: half its height
    // Quad is asked again after each resize, with no frame in between. The rect's shape is now 3.2
    // against the sprite's 1.6, so v runs from 0.25 to 0.75.
    quad = image.Quad();
    EXPECT_NEAR(quad->uv.min.y, 0.25f, 1e-5f);
    EXPECT_NEAR(quad->uv.max.y, 0.75f, 1e-5f);
    rect.SetSizeDelta({640, 400});  // its own shape: all of it
    quad = image.Quad();
    EXPECT_FLOAT_EQ(quad->uv.min.x, 0.0f);
    EXPECT_FLOAT_EQ(quad->uv.max.y, 1.0f);
}

}  // namespace
