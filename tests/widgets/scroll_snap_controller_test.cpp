/*
 * Checks a carousel that snaps its content to the nearest item, scales the items by distance and
 * moves by buttons. Build registers and loads a scene with a window, a content object and its
 * items; the tests then place the content through Along, step frames and read the carousel's
 * fields. With a pointer held the content stays where it was put, without one it starts to glide
 * to an item. Rows and columns share the same snap positions, but a column numbers its items in
 * the opposite order.
 */
#include "widgets/scroll_snap_controller.hpp"

#include <gtest/gtest.h>

#include "engine/ui/button.hpp"
#include "engine/ui/grid_layout.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/scroll_view.hpp"
#include "engine/ui/widget_rect.hpp"
#include "support/world_fixture.hpp"

namespace {

using widgets::ScrollSnapController;

// A carousel of cells 200 × 100 with 20 between them: entries at 220, 0, -220 for three items,
// half a pitch 110. Focused items take scale 1, the others 0.5.
class CarouselTest : public fp::test::WorldTest {
  protected:
    // The carousel is configured inside the scene's builder, so its fields are set before it works
    // out its snap positions. Calling Build again loads a fresh scene and replaces the pointers in
    // the fixture; anything taken from the old one must be fetched again.
    void Build(bool horizontal, int items = 3) {
        world.RegisterScene("Carousel", [this, horizontal, items](engine::World& w) {
            engine::SceneObject& window = w.CreateObject("Window");
            window.AddComponent<engine::WidgetRect>().SetSize({500.0f, 500.0f});
            view = &window.AddComponent<engine::ScrollView>();
            engine::SceneObject& content = w.CreateObject("Content", &window);
            content.AddComponent<engine::WidgetRect>();
            grid = &content.AddComponent<engine::GridLayout>();
            // A cell size of zero lets the carousel's own sizes apply; a grid with sizes of its
            // own overrides them, as the "Sized" scene shows.
            grid->cellSize = {0.0f, 0.0f};
            for (int i = 0; i < items; ++i) {
                w.CreateObject("Item" + std::to_string(i), &content)
                    .AddComponent<engine::WidgetRect>();
            }
            auto button = [&w](const char* name) {
                engine::SceneObject& object = w.CreateObject(name);
                object.AddComponent<engine::Image>();
                object.AddComponent<engine::Button>();
                return engine::Ref<engine::SceneObject>(object);
            };
            carousel = &content.AddComponent<ScrollSnapController>();
            carousel->cellSizeX = 200.0f;
            carousel->cellSizeY = 100.0f;
            // Swaps the sides so that 200 still lies along the list. The pitch stays 220, and the
            // same snap positions serve both directions.
            if (!horizontal) {
                carousel->cellSizeX = 100.0f;
                carousel->cellSizeY = 200.0f;
            }
            carousel->spacing = 20.0f;
            carousel->lerpingSpeed = 0.5f;
            carousel->focusedElementScale = 1.0f;
            carousel->unfocusedElementsScale = 0.5f;
            carousel->horizontalList = horizontal;
            carousel->backwardButton = button("Back");
            carousel->forwardButton = button("Next");
        });
        ASSERT_TRUE(world.LoadScene("Carousel"));
    }
    engine::SceneObject& Content() { return carousel->Object(); }
    // The content's position on the axis of the list. It returns a reference, so tests also move
    // the content through it.
    float& Along() {
        return carousel->horizontalList ? Content().localPosition.x : Content().localPosition.y;
    }
    float ScaleOf(int item) { return carousel->listOfCharacters[item]->localScale.x; }
    engine::InputFrame Held() {
        engine::InputFrame input;
        input.pointer.held = true;
        input.pointer.position = {5.0f, 5.0f};  // far from the carousel
        return input;
    }
    // Frames until the glide ends (at most 100).
    void Settle() {
        // The first step is unconditional, because a glide is started by a frame and `lerping` may
        // still be false on entry. The cap keeps a glide that never ends from hanging the test.
        for (int i = 0; i < 100 && (carousel->lerping || i == 0); ++i) {
            runner.Step();
        }
    }
    // Also checks the picture at each call: an interactable button is fully opaque and a disabled
    // one has alpha 0.3.
    bool IsActive(engine::SceneObject* button) {
        const bool interactable = button->GetComponent<engine::Button>()->interactable;
        const float alpha = button->GetComponent<engine::Image>()->color.a;
        EXPECT_EQ(interactable ? 1.0f : 0.3f, alpha) << button->Name();
        return interactable;
    }

    engine::ScrollView* view = nullptr;
    engine::GridLayout* grid = nullptr;
    ScrollSnapController* carousel = nullptr;
};

// Entries lie one pitch of 200 + 20 = 220 apart around 0, and the check distance is half of it.
// The window shrinks to a single cell, and the content is 3 * 200 + 2 * 20 = 640 long.
TEST_F(CarouselTest, SetUpOfARow) {
    Build(true);
    EXPECT_EQ(carousel->snapPositions, (std::vector<float>{220.0f, 0.0f, -220.0f}));
    EXPECT_EQ(carousel->currentCharCheckTemp, 110.0f);
    EXPECT_EQ(grid->cellSize, (engine::Vec2{200.0f, 100.0f}));
    EXPECT_EQ(grid->spacing, (engine::Vec2{20.0f, 0.0f}));
    EXPECT_EQ(grid->constraint, engine::GridConstraint::FixedRowCount);
    EXPECT_EQ(grid->startAxis, engine::GridAxis::Vertical);
    EXPECT_EQ(grid->constraintCount, 1);
    EXPECT_EQ(world.FindObject("Window")->GetComponent<engine::WidgetRect>()->RectSize(),
              (engine::Vec2{200.0f, 100.0f}));
    EXPECT_EQ(Content().GetComponent<engine::WidgetRect>()->RectSize(),
              (engine::Vec2{640.0f, 100.0f}));
    EXPECT_EQ(Content().GetComponent<engine::WidgetRect>()->AnchoredPosition().x, 600.0f);
    EXPECT_TRUE(view->horizontal);
    EXPECT_FALSE(view->vertical);
    EXPECT_EQ(carousel->listOfCharacters.size(), 3u);
    EXPECT_EQ(ScaleOf(0), 1.0f);
    EXPECT_EQ(ScaleOf(1), 0.5f);
    EXPECT_EQ(ScaleOf(2), 0.5f);
}

// The grid's cell size and its horizontal spacing of 30 replace the carousel's own values,
// including the 5 set here. A single item has its one snap position at 0.
TEST_F(CarouselTest, AGridThatHasItsOwnSizesGivesThem) {
    world.RegisterScene("Sized", [this](engine::World& w) {
        engine::SceneObject& window = w.CreateObject("Window");
        window.AddComponent<engine::WidgetRect>();
        w.CreateObject("Item", &w.CreateObject("Content", &window))
            .AddComponent<engine::WidgetRect>();
        engine::SceneObject& content = *window.Children()[0];
        content.AddComponent<engine::WidgetRect>();
        grid = &content.AddComponent<engine::GridLayout>();
        grid->cellSize = {150.0f, 90.0f};
        grid->spacing = {30.0f, 7.0f};
        carousel = &content.AddComponent<ScrollSnapController>();
        carousel->spacing = 5.0f;
    });
    ASSERT_TRUE(world.LoadScene("Sized"));
    EXPECT_EQ(carousel->cellSizeX, 150.0f);
    EXPECT_EQ(carousel->cellSizeY, 90.0f);
    EXPECT_EQ(carousel->spacing, 30.0f);
    EXPECT_EQ(carousel->snapPositions, std::vector<float>{0.0f});
}

// The table gives each entry a range from 111 below it, exclusive, to 110 above it, inclusive. For
// entry 0 at 220 that is above 109 and up to 330, so 109.5 still belongs to it and 109 does not.
// Neighbouring ranges overlap by one unit, and there the earlier entry wins: -110 gives entry 1,
// not 2.
TEST_F(CarouselTest, TheWindowOfAnEntryRunsFromJustAboveHalfAPitchBelowToHalfAPitchAbove) {
    for (bool horizontal : {true, false}) {
        Build(horizontal);
        struct Case {
            float p;
            int entry;  // -1: no entry, the current item stays
        };
        const Case cases[] = {
            {220.0f, 0}, {330.0f, 0},  {330.5f, -1}, {109.5f, 0},  {109.0f, 1},
            {0.0f, 1},   {-111.0f, 2}, {-110.0f, 1}, {-330.0f, 2}, {-331.0f, -1},
        };
        for (const Case& c : cases) {
            // No item has this number, so it shows whether the call left the current item alone.
            carousel->currentCharacter = 99;
            Along() = c.p;
            carousel->SetCurrentCharacter();
            // In a column the items run against the entries: position 220 is entry 0 but item 2.
            const int expected = c.entry < 0 ? 99 : horizontal ? c.entry : 2 - c.entry;
            EXPECT_EQ(carousel->currentCharacter, expected) << c.p << " row " << horizontal;
        }
    }
}

// From 40 the nearest entry is 0, which is item 1. A speed of 99 is still slow enough to snap,
// while the fling test shows that 100 is not. At the end the position must be exactly 0 and the
// view's velocity cleared, so that nothing carries the content on.
TEST_F(CarouselTest, ASlowContentGlidesToItsItemAndStopsExactly) {
    Build(true);
    Along() = 40.0f;
    view->SetVelocity({99.0f, 0.0f});
    runner.Step();
    EXPECT_TRUE(carousel->lerping);
    EXPECT_EQ(carousel->currentCharacter, 1);
    EXPECT_EQ(carousel->newLerpPosition, (engine::Vec3{0.0f, 0.0f, 0.0f}));
    Settle();
    EXPECT_FALSE(carousel->lerping);
    EXPECT_EQ(Along(), 0.0f);
    EXPECT_EQ(view->Velocity(), (engine::Vec2{}));
    // Only the focused item keeps a scale other than the unfocused one; it reaches the focused
    // scale in the next frame, once scaled at the exact position.
    EXPECT_EQ(ScaleOf(0), 0.5f);
    EXPECT_GT(ScaleOf(1), 0.9f);
    EXPECT_EQ(ScaleOf(2), 0.5f);
    runner.Step();
    EXPECT_EQ(ScaleOf(1), 1.0f);
}

TEST_F(CarouselTest, AFastFlingIsNotSnappedUntilItSlowsDown) {
    Build(true);
    Along() = 40.0f;
    // Negative on purpose: the size of the velocity counts, not its sign, or -100 would pass for
    // slow.
    view->SetVelocity({-100.0f, 0.0f});
    runner.StepFrames(3);
    EXPECT_FALSE(carousel->lerping);
    view->SetVelocity({-60.0f, 0.0f});
    runner.Step();
    EXPECT_TRUE(carousel->lerping);
}

// At 150 the content is off its entry and at rest, so the held pointer is all that stops a glide,
// even though it is nowhere near the carousel. The frame that reports the release starts the glide
// at once.
TEST_F(CarouselTest, APointerHeldAnywhereKeepsItFromSnapping) {
    Build(true);
    Along() = 150.0f;
    for (int i = 0; i < 5; ++i) {
        runner.Step(Held());
    }
    EXPECT_FALSE(carousel->lerping);
    EXPECT_TRUE(carousel->holdingRect);
    EXPECT_EQ(Along(), 150.0f);
    engine::InputFrame released;
    released.pointer.up = true;
    runner.Step(released);
    EXPECT_FALSE(carousel->holdingRect);
    EXPECT_TRUE(carousel->lerping);
}

// The scale falls evenly from 1 at an item's own entry to 0.5 one pitch away, and no lower. At -55
// item 1 is 55 away, 1 - 0.5 * 55 / 220 = 0.875, and item 2 is 165 away, which gives 0.625.
TEST_F(CarouselTest, TheCentredItemAndItsNeighboursScaleWithTheirDistance) {
    Build(true);
    struct Case {
        float p;
        float scales[3];
    };
    const Case cases[] = {
        {220.0f, {1.0f, 0.5f, 0.5f}},
        {110.0f, {0.75f, 0.75f, 0.5f}},  // half way between items 0 and 1
        {0.0f, {0.5f, 1.0f, 0.5f}},
        {-55.0f, {0.5f, 0.875f, 0.625f}},
    };
    for (const Case& c : cases) {
        Along() = c.p;
        runner.Step(Held());  // no glide
        for (int item = 0; item < 3; ++item) {
            EXPECT_FLOAT_EQ(ScaleOf(item), c.scales[item]) << c.p << " item " << item;
        }
    }
}

// The first press moves to item 1 and blocks further ones for a while. The second press and the
// one after 0.2 s are ignored; by 0.45 s the block is over, and once the glide has ended a new
// press reaches item 2 at -220.
TEST_F(CarouselTest, TwoPressesWithinTheStepTimeMoveOneItem) {
    Build(true);
    Along() = 220.0f;
    // One frame lets the carousel take item 0 as current before the presses.
    runner.Step();
    carousel->ForwardButtonPressed();
    carousel->ForwardButtonPressed();
    EXPECT_EQ(carousel->currentCharacter, 1);
    EXPECT_EQ(carousel->newLerpPosition.x, 0.0f);
    runner.StepSeconds(0.2);
    carousel->ForwardButtonPressed();
    EXPECT_EQ(carousel->currentCharacter, 1);
    runner.StepSeconds(0.25);
    EXPECT_FALSE(carousel->buttonPressed);
    Settle();
    EXPECT_EQ(Along(), 0.0f);
    carousel->ForwardButtonPressed();
    Settle();
    EXPECT_EQ(carousel->currentCharacter, 2);
    EXPECT_EQ(Along(), -220.0f);
}

TEST_F(CarouselTest, TheButtonsDoNothingAndGreyOutAtTheEnds) {
    for (bool horizontal : {true, false}) {
        Build(horizontal);
        engine::SceneObject* back = carousel->backwardButton.Get();
        engine::SceneObject* next = carousel->forwardButton.Get();
        // The first item: in a row entry 0, in a column the last entry.
        Along() = horizontal ? 220.0f : -220.0f;
        // The content was moved by hand, so a frame has to pass before the current item and the
        // buttons follow.
        runner.Step();
        EXPECT_EQ(carousel->currentCharacter, 0);
        EXPECT_FALSE(IsActive(back)) << horizontal;
        EXPECT_TRUE(IsActive(next)) << horizontal;
        carousel->BackwardButtonPressed();
        // A press at the end must not count as one, or it would block the next valid press for the
        // step time.
        EXPECT_FALSE(carousel->buttonPressed);
        EXPECT_EQ(carousel->currentCharacter, 0);

        Along() = horizontal ? -220.0f : 220.0f;
        runner.Step();
        EXPECT_EQ(carousel->currentCharacter, 2);
        EXPECT_TRUE(IsActive(back)) << horizontal;
        EXPECT_FALSE(IsActive(next)) << horizontal;
        carousel->ForwardButtonPressed();
        EXPECT_FALSE(carousel->buttonPressed);

        // From the middle item both directions are open. Going back leads to item 0, which lies at
        // 220 in a row and at -220 in a column.
        Along() = 0.0f;
        runner.Step();
        EXPECT_TRUE(IsActive(back));
        EXPECT_TRUE(IsActive(next));
        carousel->BackwardButtonPressed();
        Settle();
        EXPECT_EQ(carousel->currentCharacter, 1 - 1);
        EXPECT_EQ(Along(), horizontal ? 220.0f : -220.0f);
    }
}

// With an empty list there is nothing to snap to: neither the frames nor the button presses may
// index an item or start a glide. The warning tells the user why the carousel does not move.
TEST_F(CarouselTest, WithoutItemsItWarnsAndStaysStill) {
    Build(true, 0);
    EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, "no items"));
    runner.StepFrames(3);
    carousel->ForwardButtonPressed();
    carousel->BackwardButtonPressed();
    EXPECT_FALSE(carousel->lerping);
}

}  // namespace
