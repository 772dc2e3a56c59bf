/*
 * Checks the geometry of the user interface: grid cells, scrolling content, partly filled images
 * and aligned lines of text. The tests build widgets through the shared fixture, set the layout
 * properties directly and compare positions with numbers worked out by hand. Grids and scroll
 * views need a frame of the runner before their results can be read, while image quads and text
 * lines are asked for directly. Coordinates grow upwards, so a top row has the larger y.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>

#include "engine/ui/grid_layout.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/scroll_view.hpp"
#include "engine/ui/text.hpp"
#include "ui_fixture.hpp"

namespace {

using engine::TouchPhase;
using engine::Vec2;

class LayoutTest : public fp::test::UiTest {
  protected:
    // The bottom-left corner of a widget in screen pixels.
    static Vec2 Corner(const engine::SceneObject& o) {
        const auto c = o.GetComponent<engine::WidgetRect>()->GetWorldCorners();
        return {c[0].x, c[0].y};
    }
};

// The start axis decides which neighbour comes next, and the constraint fixes one side of the
// grid. With 2 rows fixed, 5 items need 3 columns: filling rows first gives 3 and then 2 items,
// while filling columns first puts item 4 in column 2, at x = 1 + 220 = 221. From the upper right,
// item 0 takes column 1, at x = 111. In the flexible case 3 columns take 1 + 300 + 20 = 321 of the
// 340 units, and a fourth would need 431.
TEST_F(LayoutTest, GridPlacesCellsByAxisCornerAndConstraint) {
    struct Case {
        const char* name;
        engine::GridAxis axis;
        engine::GridCorner corner;
        engine::GridConstraint constraint;
        int count;
        std::vector<Vec2> corners;  // bottom-left of items 0..4, grid's top-left at (0, 400)
    };
    using A = engine::GridAxis;
    using C = engine::GridCorner;
    using K = engine::GridConstraint;
    // Cells 100 × 50, spacing (10, 5), padding left 1 and top 2: column c starts at 1 + 110 c,
    // row r's bottom is 400 − 2 − 50 − 55 r.
    const Case cases[] = {
        {"rows first, 2 columns",
         A::Horizontal,
         C::UpperLeft,
         K::FixedColumnCount,
         2,
         {{1, 348}, {111, 348}, {1, 293}, {111, 293}, {1, 238}}},
        {"columns first, 2 rows",
         A::Vertical,
         C::UpperLeft,
         K::FixedRowCount,
         2,
         {{1, 348}, {1, 293}, {111, 348}, {111, 293}, {221, 348}}},
        {"rows first, 2 rows",
         A::Horizontal,
         C::UpperLeft,
         K::FixedRowCount,
         2,
         {{1, 348}, {111, 348}, {221, 348}, {1, 293}, {111, 293}}},
        {"from the upper right",
         A::Horizontal,
         C::UpperRight,
         K::FixedColumnCount,
         2,
         {{111, 348}, {1, 348}, {111, 293}, {1, 293}, {111, 238}}},
        {"flexible: 3 fit in 340",
         A::Horizontal,
         C::UpperLeft,
         K::Flexible,
         0,
         {{1, 348}, {111, 348}, {221, 348}, {1, 293}, {111, 293}}},
    };
    engine::SceneObject& grid = Widget("Grid", 0, 0, 340, 400);
    auto& layout = grid.AddComponent<engine::GridLayout>();
    layout.cellSize = {100, 50};
    layout.spacing = {10, 5};
    // The first number is the left padding and the third is the top.
    layout.padding = {1, 0, 2, 0};
    std::vector<engine::SceneObject*> items;
    for (int i = 0; i < 5; ++i) {
        items.push_back(&ImageWidget("Item" + std::to_string(i), 0, 0, 10, 10, &grid));
    }
    // Corner reads world corners, so the expected position of this item is the same as with any
    // other pivot.
    items[2]->GetComponent<engine::WidgetRect>()->SetPivot({0.5f, 0.5f});  // pivots are kept
    engine::SceneObject& hidden = ImageWidget("Hidden", 0, 0, 10, 10, &grid);
    hidden.SetActive(false);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        layout.startAxis = c.axis;
        layout.startCorner = c.corner;
        layout.constraint = c.constraint;
        layout.constraintCount = c.count;
        // The same grid and items serve all cases, so a frame has to run after each change of
        // properties before the positions are read.
        runner.Step();
        for (std::size_t i = 0; i < items.size(); ++i) {
            const Vec2 at = Corner(*items[i]);
            EXPECT_NEAR(at.x, c.corners[i].x, 1e-3f) << "item " << i;
            EXPECT_NEAR(at.y, c.corners[i].y, 1e-3f) << "item " << i;
            // The items were created 10 by 10; the grid replaces their size with that of the cell.
            EXPECT_EQ(items[i]->GetComponent<engine::WidgetRect>()->RectSize(), (Vec2{100, 50}));
        }
    }
    layout.constraint = engine::GridConstraint::FixedColumnCount;
    layout.constraintCount = 2;
    layout.startAxis = engine::GridAxis::Horizontal;
    // Five items in 2 columns make 3 rows: the width is 1 + 2 × 100 + 10 = 211 and the height is 2
    // + 3 × 50 + 2 × 5 = 162.
    EXPECT_EQ(layout.PreferredSize(5), (Vec2{1 + 210, 2 + 160}));
    // Without items there are no cells and no spacing, so only the padding is left.
    EXPECT_EQ(layout.PreferredSize(0), (Vec2{1, 2}));
    layout.constraintCount = 0;  // treated as 1, never a division by zero
    EXPECT_EQ(layout.ShapeFor(3).rows, 3);
}

class ScrollTest : public LayoutTest {
  protected:
    // The content is 1000 wide in a view of 200, so its x can run from 0, at the left end, down to
    // 200 − 1000 = −800.
    ScrollTest() {
        engine::SceneObject& viewObject = ImageWidget("Scroll", 0, 0, 200, 100);
        scroll = &viewObject.AddComponent<engine::ScrollView>();
        engine::SceneObject& contentObject = Widget("Content", 0, 0, 1000, 100, &viewObject);
        scroll->content = contentObject.GetComponent<engine::WidgetRect>();
        scroll->vertical = false;
        content = &contentObject;
    }
    float X() const { return content->localPosition.x; }
    // Presses at `from` and moves in equal steps; the last step lands exactly on `to`. With
    // `release` false the finger stays down, so the caller can look at the state before the
    // release and must end the touch itself.
    void Drag(float from, float to, int frames, bool release = true) {
        runner.Step(Touches({{0, TouchPhase::Began, {from, 50}}}));
        for (int i = 1; i <= frames; ++i) {
            const float x = from + (to - from) * static_cast<float>(i) / static_cast<float>(frames);
            runner.Step(Touches({{0, TouchPhase::Moved, {x, 50}}}));
        }
        if (release) {
            runner.Step(Touches({{0, TouchPhase::Ended, {to, 50}}}));
        }
    }
    engine::ScrollView* scroll = nullptr;
    engine::SceneObject* content = nullptr;
};

TEST_F(ScrollTest, DragMovesContentAndInertiaGlidesThenStops) {
    scroll->movementType = engine::ScrollMovement::Clamped;
    Drag(150, 50, 10, false);  // 100 px left over 10 frames: about 600 units/s
    EXPECT_NEAR(X(), -100.0f, 1e-3f);
    // Asks for only about half of the drag's speed, so the test does not depend on exactly how the
    // velocity is worked out.
    EXPECT_LT(scroll->Velocity().x, -300.0f);
    EXPECT_EQ(scroll->Velocity().y, 0.0f);
    runner.Step(Touches({{0, TouchPhase::Ended, {50, 50}}}));
    EXPECT_LT(X(), -100.0f);  // glides on
    // The frame of the release has already moved the content further, so the next frame is
    // compared with this position and not with −100.
    const float released = X();
    runner.Step();
    EXPECT_LT(X(), released);
    runner.StepSeconds(5.0);
    EXPECT_EQ(scroll->Velocity().x, 0.0f);
    const float rest = X();
    // Three more frames must leave the position exactly as it was, so no small remaining drift is
    // allowed.
    runner.StepFrames(3);
    EXPECT_EQ(X(), rest);
    EXPECT_GE(X(), -800.0f);  // clamped: the content's right edge stays at the view's
}

TEST_F(ScrollTest, VelocitySetByCodeMovesAndClampedStopsAtTheEdge) {
    scroll->movementType = engine::ScrollMovement::Clamped;
    scroll->SetVelocity({-1000.0f, 500.0f});
    runner.Step();
    EXPECT_LT(X(), 0.0f);
    EXPECT_EQ(content->localPosition.y, 0.0f);  // vertical is off
    scroll->SetVelocity({100000.0f, 0.0f});     // far past the left edge
    runner.Step();
    // The content was just left of 0, and this velocity would carry it far beyond in a single
    // frame. It is stopped at the edge, and the velocity is dropped as well.
    EXPECT_EQ(X(), 0.0f);
    EXPECT_EQ(scroll->Velocity().x, 0.0f);
    scroll->inertia = false;
    scroll->SetVelocity({-1000.0f, 0.0f});
    runner.Step();
    // The same velocity moved the content in the first step; with inertia off it has no effect.
    EXPECT_EQ(X(), 0.0f);
}

TEST_F(ScrollTest, ElasticEdgeGivesWayThenSpringsBack) {
    scroll->movementType = engine::ScrollMovement::Elastic;
    runner.Step(Touches({{0, TouchPhase::Began, {50, 50}}}));
    runner.Step(Touches({{0, TouchPhase::Moved, {150, 50}}}));  // pulls right past the edge
    EXPECT_GT(X(), 0.0f);
    EXPECT_LT(X(), 100.0f);  // less than the finger moved
    runner.Step(Touches({{0, TouchPhase::Ended, {150, 50}}}));
    runner.StepSeconds(1.0);
    // Compared exactly: the spring has to end on the edge itself, not merely close to it.
    EXPECT_EQ(X(), 0.0f);
}

// The finger goes from x = 50 to 20, which is over the item whether or not the content follows.
// The missing click therefore comes from the drag and not from leaving the item; down, up and exit
// still arrive.
TEST_F(ScrollTest, ButtonInsideContentDoesNotClickWhenDragged) {
    std::vector<std::string> seen;
    engine::SceneObject& item = ImageWidget("Item", 0, 0, 100, 100, content);
    item.AddComponent<fp::test::PointerJournal>(seen);
    Drag(50, 20, 3);
    EXPECT_THAT(seen,
                testing::ElementsAre("Item:enter#0", "Item:down#0", "Item:up#0", "Item:exit#0"));
}

TEST_F(LayoutTest, ImageFillCutsTheRectangleAndTexture) {
    engine::SceneObject& bar = ImageWidget("ProgressBar", 0, 0, 200, 20);
    auto& image = *bar.GetComponent<engine::Image>();
    image.type = engine::ImageType::Filled;
    struct Case {
        float amount, shown;
    };
    // Amounts outside 0 to 1 are clamped, so 1.5 becomes 1 and −1 becomes 0. NaN counts as 0, so
    // it never reaches the geometry.
    const Case cases[] = {{0.25f, 0.25f}, {1.0f, 1.0f}, {1.5f, 1.0f}, {-1.0f, 0.0f}, {NAN, 0.0f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.amount);
        image.SetFillAmount(c.amount);
        EXPECT_EQ(image.FillAmount(), c.shown);
        const auto quad = image.Quad();
        if (c.shown == 0.0f) {
            // An empty fill gives no quad at all, not one of zero width, so callers must test the
            // result before using it.
            EXPECT_FALSE(quad.has_value());
            continue;
        }
        ASSERT_TRUE(quad.has_value());
        EXPECT_FLOAT_EQ(quad->rect.min.x, 0.0f);
        EXPECT_FLOAT_EQ(quad->rect.max.x, 200.0f * c.shown);
        // The texture is cut in the same proportion as the rectangle, not squeezed into it: at
        // 0.25 the quad is 50 wide and shows the first quarter of the texture.
        EXPECT_FLOAT_EQ(quad->uv.max.x, c.shown);
        EXPECT_FLOAT_EQ(quad->rect.max.y, 20.0f);
    }
    image.SetFillAmount(0.25f);
    image.fillOrigin = engine::FillOrigin::Right;
    // Filled from the right, the quarter covers the last 50 of 200 units, so it starts at 150, and
    // its texture starts at 0.75.
    EXPECT_FLOAT_EQ(image.Quad()->rect.min.x, 150.0f);
    EXPECT_FLOAT_EQ(image.Quad()->uv.min.x, 0.75f);
    image.type = engine::ImageType::Simple;  // a simple image ignores the fill
    EXPECT_FLOAT_EQ(image.Quad()->rect.min.x, 0.0f);
}

TEST_F(LayoutTest, TextLinesFollowTheAlignment) {
    engine::SceneObject& label = Widget("TextMessage", 0, 0, 200, 100);
    auto& text = label.AddComponent<engine::Text>();
    text.text = "ab\nabcd";
    text.fontSize = 10.0f;  // 5 units a character without a font
    text.alignment = engine::TextAlignment::UpperLeft;
    auto layout = text.Layout();
    ASSERT_EQ(layout.lines.size(), 2u);
    // The origin is the bottom-left of a line. Lines are 10 high, so in a box of 100 the first one
    // sits at 100 − 10 = 90 and the next at 80.
    EXPECT_EQ(layout.lines[0].origin, (Vec2{0, 90}));
    EXPECT_EQ(layout.lines[1].origin, (Vec2{0, 80}));
    text.alignment = engine::TextAlignment::MiddleCenter;
    layout = text.Layout();
    // Each line is centred by its own width: (200 − 10) / 2 = 95 and (200 − 20) / 2 = 90. The two
    // lines together are 20 high and centred as one block from 40 to 60, so the first sits at 50.
    EXPECT_EQ(layout.lines[0].origin, (Vec2{95, 50}));
    EXPECT_EQ(layout.lines[1].origin, (Vec2{90, 40}));
    text.alignment = engine::TextAlignment::LowerRight;
    // The caller can pass its own measure of a line's width. This one gives 20 and 40 units, so
    // the right-aligned lines start at 200 − 20 = 180 and 200 − 40 = 160.
    layout = text.Layout([](std::string_view line, float size) {
        return static_cast<float>(line.size()) * size;  // a font twice as wide
    });
    EXPECT_EQ(layout.lines[0].origin, (Vec2{180, 10}));
    EXPECT_EQ(layout.lines[1].origin, (Vec2{160, 0}));
    EXPECT_EQ(layout.lines[1].width, 40.0f);
}

}  // namespace
