/*
 * Checks how DynamicContentSize fits a container around its children and lines them up. The
 * fixture builds a 300 x 500 container with the component on it; most tests add children, call
 * SetSizeAndChildern and step one frame, because the request takes effect at the end of the frame.
 * The expected numbers follow one rule: a gap of 10 before, between and after the children, each
 * as long as the first child. The last test calls Layout directly and needs no frame.
 */
#include "widgets/dynamic_content_size.hpp"

#include <gtest/gtest.h>

#include "engine/ui/widget_rect.hpp"
#include "support/world_fixture.hpp"

namespace {

using widgets::DynamicContentSize;

class DynamicContentSizeTest : public fp::test::WorldTest {
  protected:
    DynamicContentSizeTest() {
        engine::SceneObject& object = world.CreateObject("List");
        container = &object.AddComponent<engine::WidgetRect>();
        container->SetSize({300.0f, 500.0f});
        sizer = &object.AddComponent<DynamicContentSize>();
    }
    engine::SceneObject& AddChild(engine::Vec2 size) {
        engine::SceneObject& child =
            world.CreateObject("Item" + std::to_string(children.size()), &container->Object());
        child.AddComponent<engine::WidgetRect>().SetSize(size);
        // Starts at a scale other than 1, so that a test can see the layout reset it.
        child.localScale = {2.0f, 2.0f, 1.0f};
        children.push_back(&child);
        return child;
    }
    engine::Vec2 SizeOf(engine::SceneObject* object) {
        return object->GetComponent<engine::WidgetRect>()->RectSize();
    }

    engine::WidgetRect* container = nullptr;
    DynamicContentSize* sizer = nullptr;
    // The world owns the objects; these pointers must be dropped when the objects are destroyed.
    std::vector<engine::SceneObject*> children;
};

// The height is 50 plus a gap of 10 at each end, 70 in all. The child also takes the container's
// width of 300 in place of its own 80.
TEST_F(DynamicContentSizeTest, OneChildOfFiftyWithTheDefaultSpacing) {
    AddChild({80.0f, 50.0f});
    sizer->SetSizeAndChildern();
    runner.Step();
    EXPECT_EQ(container->RectSize(), (engine::Vec2{300.0f, 70.0f}));
    EXPECT_EQ(children[0]->localPosition, (engine::Vec3{0.0f, 0.0f, 0.0f}));
    EXPECT_EQ(SizeOf(children[0]), (engine::Vec2{300.0f, 50.0f}));
    EXPECT_EQ(children[0]->localScale, (engine::Vec3{1.0f, 1.0f, 1.0f}));
}

// For three children of 40 the length is 3 * 40 + 4 * 10 = 160. The first centre is 80 - 10 - 20 =
// 50, and the others follow at steps of 40 + 10. Two in a row give 2 * 40 + 3 * 10 = 110, with
// centres at 25 and -25.
TEST_F(DynamicContentSizeTest, ColumnsAndRowsStackFromThePositiveEnd) {
    struct Case {
        bool vertical;
        std::vector<engine::Vec2> sizes;
        engine::Vec2 container;
        std::vector<float> along;
        engine::Vec2 childSize;
    };
    const Case cases[] = {
        {true, {{10, 40}, {10, 40}, {10, 40}}, {300, 160}, {50, 0, -50}, {300, 40}},
        // Every child takes the first child's length.
        {true, {{10, 40}, {10, 90}, {10, 5}}, {300, 160}, {50, 0, -50}, {300, 40}},
        {false, {{40, 10}, {70, 10}}, {110, 500}, {25, -25}, {40, 500}},
    };
    for (const Case& c : cases) {
        for (engine::SceneObject* child : children) {
            world.Destroy(*child);
        }
        // Drops the pointers to the destroyed children before the step; the names also start again
        // at Item0.
        children.clear();
        runner.Step();
        // The case before has resized the container, and the side across the list must be 500
        // again for the row.
        container->SetSize({300.0f, 500.0f});
        sizer->isVertical = c.vertical;
        for (engine::Vec2 size : c.sizes) {
            AddChild(size);
        }
        sizer->SetSizeAndChildern();
        EXPECT_EQ(container->RectSize(), (engine::Vec2{300.0f, 500.0f})) << "not before the end";
        runner.Step();
        EXPECT_EQ(container->RectSize(), c.container);
        for (std::size_t i = 0; i < children.size(); ++i) {
            const engine::Vec3 expected = c.vertical ? engine::Vec3{0.0f, c.along[i], 0.0f}
                                                     : engine::Vec3{c.along[i], 0.0f, 0.0f};
            EXPECT_EQ(children[i]->localPosition, expected) << i;
            EXPECT_EQ(SizeOf(children[i]), c.childSize) << i;
        }
    }
}

// One child exists when the layout is requested and three when the frame ends; the size of 160
// counts all three. The second request must neither change the result nor leave a routine running.
TEST_F(DynamicContentSizeTest, ChildrenAddedLaterInTheFrameCountAndTwoRequestsAgree) {
    AddChild({10.0f, 40.0f});
    sizer->SetSizeAndChildern();
    sizer->SetSizeAndChildern();
    AddChild({10.0f, 40.0f});
    AddChild({10.0f, 40.0f});
    runner.Step();
    EXPECT_EQ(container->RectSize(), (engine::Vec2{300.0f, 160.0f}));
    EXPECT_EQ(children[2]->localPosition.y, -50.0f);
    EXPECT_EQ(sizer->RunningRoutineCount(), 0);
}

TEST_F(DynamicContentSizeTest, WithoutChildrenNothingChanges) {
    sizer->SetSizeAndChildern();
    runner.Step();
    EXPECT_EQ(container->RectSize(), (engine::Vec2{300.0f, 500.0f}));
}

// The warning has to name the object, so that the container can be found in a scene.
TEST_F(DynamicContentSizeTest, AContainerWithoutARectangleIsAWarning) {
    engine::SceneObject& bare = world.CreateObject("Bare");
    world.CreateObject("Child", &bare);
    bare.AddComponent<DynamicContentSize>().Layout();
    EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, "Bare"));
}

}  // namespace
