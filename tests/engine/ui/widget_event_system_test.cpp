/*
 * Checks which widgets a point hits, in what order they are drawn, and which pointer hooks they
 * receive for touches and mouse. The HitTest cases place overlapping widgets and compare the names
 * under a point, then change one property at a time and ask again. The PointerDispatch cases step
 * input frames through the runner and compare the shared journal entry by entry, so both the set
 * of hooks and their order are fixed. Hover, press and click are tracked per finger across frames,
 * so most of these tests depend on the frames that came before.
 */
#include "engine/ui/widget_event_system.hpp"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/ui/canvas_group.hpp"
#include "engine/ui/rect_mask.hpp"
#include "engine/ui/text.hpp"
#include "engine/ui/widget_draw_list.hpp"
#include "ui_fixture.hpp"

namespace {

using engine::TouchPhase;
using engine::Vec2;
using fp::test::PointerJournal;
using testing::ElementsAre;
using testing::IsEmpty;

class HitTest : public fp::test::UiTest {};

TEST_F(HitTest, TopmostFirstInHierarchyOrder) {
    // Panel covers 0 to 400, Under 10 to 110 and Over 50 to 150 on both axes. So (60, 60) lies in
    // all three, (20, 20) misses Over, and (300, 300) is left with Panel alone.
    engine::SceneObject& panel = ImageWidget("Panel", 0, 0, 400, 400);
    ImageWidget("Under", 10, 10, 100, 100, &panel);
    ImageWidget("Over", 50, 50, 100, 100, &panel);  // later sibling: drawn on top
    ImageWidget("Elsewhere", 600, 0, 100, 100);

    EXPECT_THAT(Names({60, 60}), ElementsAre("Over", "Under", "Panel"));
    EXPECT_THAT(Names({20, 20}), ElementsAre("Under", "Panel"));
    EXPECT_THAT(Names({300, 300}), ElementsAre("Panel"));
    EXPECT_THAT(Names({500, 500}), IsEmpty());

    // A second root canvas with a higher sorting order lies above the first.
    engine::RootCanvas& overlay = engine::RootCanvas::Create(world, "Overlay");
    // The sorting order outranks creation order and is read again at each query: the same overlay
    // comes first at 1 and last at -1.
    overlay.sortingOrder = 1;
    ImageWidget("Top", 0, 0, 100, 100, &overlay.Object());
    EXPECT_THAT(Names({60, 60}), ElementsAre("Top", "Over", "Under", "Panel"));
    overlay.sortingOrder = -1;
    EXPECT_THAT(Names({60, 60}), ElementsAre("Over", "Under", "Panel", "Top"));
}

TEST_F(HitTest, InactiveDisabledAndNonTargetsAreNotHit) {
    engine::SceneObject& hidden = ImageWidget("Hidden", 0, 0, 100, 100);
    engine::SceneObject& child = ImageWidget("ChildOfHidden", 0, 0, 100, 100, &hidden);
    engine::SceneObject& disabled = ImageWidget("Disabled", 0, 0, 100, 100);
    engine::SceneObject& decoration = ImageWidget("Decoration", 0, 0, 100, 100);
    // Text is a hit target just as Image is. NoGraphic has the same rectangle but nothing to draw,
    // so it is missing from the list below even though it was created last.
    engine::SceneObject& label = Widget("Label", 0, 0, 100, 100);
    label.AddComponent<engine::Text>();
    Widget("NoGraphic", 0, 0, 100, 100);

    EXPECT_THAT(Names({50, 50}),
                ElementsAre("Label", "Decoration", "Disabled", "ChildOfHidden", "Hidden"));
    // Three different ways to drop out of the hits: an inactive object takes its child with it, a
    // disabled graphic is skipped, and a graphic without raycastTarget is drawn but not hit.
    hidden.SetActive(false);
    disabled.GetComponent<engine::Image>()->SetEnabled(false);
    decoration.GetComponent<engine::Image>()->raycastTarget = false;
    EXPECT_THAT(Names({50, 50}), ElementsAre("Label"));
    (void)child;
}

TEST_F(HitTest, CanvasGroupsAndMasks) {
    engine::SceneObject& button = ImageWidget("BUTTON_A", 100, 100, 100, 100);
    button.tag = "BUTTON";
    // A transparent full-screen overlay: while its group blocks, it catches everything.
    engine::SceneObject& blockAll = ImageWidget("BlockAll", 0, 0, 1280, 800);
    // Zero alpha does not take a graphic out of hit testing; only the group's flag does that here.
    blockAll.GetComponent<engine::Image>()->color = {0, 0, 0, 0};
    auto& group = blockAll.AddComponent<engine::CanvasGroup>();
    EXPECT_THAT(Names({150, 150}), ElementsAre("BlockAll", "BUTTON_A"));
    group.blocksRaycasts = false;
    EXPECT_THAT(Names({150, 150}), ElementsAre("BUTTON_A"));

    // A non-blocking group turns off its whole subtree, unless a child group ignores its parents.
    engine::SceneObject& popup = ImageWidget("Popup", 300, 300, 200, 200);
    auto& popupGroup = popup.AddComponent<engine::CanvasGroup>();
    engine::SceneObject& inner = ImageWidget("Inner", 0, 0, 50, 50, &popup);
    popupGroup.blocksRaycasts = false;
    // The point lies in Popup (300 to 500) and in Inner (300 to 350), and also under BlockAll,
    // whose group is still non-blocking from above. All three must be passed over for the list to
    // be empty.
    EXPECT_THAT(Names({310, 310}), IsEmpty());
    // The new group blocks by default and no longer asks the popup's group, so Inner is hit again
    // while Popup itself stays off.
    inner.AddComponent<engine::CanvasGroup>().ignoreParentGroups = true;
    EXPECT_THAT(Names({310, 310}), ElementsAre("Inner"));
    popupGroup.SetEnabled(false);  // a disabled group changes nothing
    EXPECT_THAT(Names({310, 310}), ElementsAre("Inner", "Popup"));

    // A mask clips the hits of its subtree to its rectangle.
    engine::SceneObject& viewport = Widget("Viewport", 700, 0, 100, 100);
    viewport.AddComponent<engine::RectMask>();
    // Item starts at 700 + 50 = 750 and runs to 950, but the viewport ends at 800. So 760 is a
    // hit, while 850 lies inside Item and is still clipped away. The viewport has no graphic and
    // never shows up itself.
    ImageWidget("Item", 50, 0, 200, 100, &viewport);
    EXPECT_THAT(Names({760, 50}), ElementsAre("Item"));
    EXPECT_THAT(Names({850, 50}), IsEmpty());
}

class PointerDispatch : public fp::test::UiTest {
  protected:
    // A covers x from 0 to 100 and B from 200 to 300, both with y from 0 to 100. The gap between
    // them serves as a place where a pointer is over nothing.
    PointerDispatch() {
        a = &ImageWidget("A", 0, 0, 100, 100);
        b = &ImageWidget("B", 200, 0, 100, 100);
        a->AddComponent<PointerJournal>(journal);
        b->AddComponent<PointerJournal>(journal);
    }
    engine::SceneObject* a = nullptr;
    engine::SceneObject* b = nullptr;
};

TEST_F(PointerDispatch, TapOnOneWidgetClicksOnceThenLeaves) {
    // Both points lie in A, so the small move does not spoil the click. The exit comes last
    // because a lifted touch no longer hovers anything.
    Tap({50, 50}, {60, 60});
    EXPECT_THAT(journal, ElementsAre("A:enter#0", "A:down#0", "A:up#0", "A:click#0", "A:exit#0"));
}

TEST_F(PointerDispatch, ReleaseElsewhereGivesUpToThePressedWidgetButNoClick) {
    // In the release frame the hover is moved first, giving A's exit and B's enter, and only then
    // is the up sent. It goes to A, where the press began; B gets neither up nor click.
    Tap({50, 50}, {250, 50});
    EXPECT_THAT(journal, ElementsAre("A:enter#0", "A:down#0", "A:exit#0", "B:enter#0", "A:up#0",
                                     "B:exit#0"));
    journal.clear();
    // No widget holds this press, so A sees only the hover that begins and ends within the release
    // frame.
    Tap({500, 500}, {50, 50});  // pressed on nothing, released on A
    EXPECT_THAT(journal, ElementsAre("A:enter#0", "A:exit#0"));
}

TEST_F(PointerDispatch, ExitDuringPressAndReturnStillClicks) {
    runner.Step(Touches({{3, TouchPhase::Began, {50, 50}}}));
    runner.Step(Touches({{3, TouchPhase::Moved, {150, 50}}}));  // off A, onto nothing
    EXPECT_THAT(journal, ElementsAre("A:enter#3", "A:down#3", "A:exit#3"));
    // Coming back gives a second enter but no second down. The press was kept while the finger was
    // away, so lifting over A counts as a click.
    runner.Step(Touches({{3, TouchPhase::Moved, {40, 50}}}));
    runner.Step(Touches({{3, TouchPhase::Ended, {40, 50}}}));
    EXPECT_THAT(journal, ElementsAre("A:enter#3", "A:down#3", "A:exit#3", "A:enter#3", "A:up#3",
                                     "A:click#3", "A:exit#3"));
}

TEST_F(PointerDispatch, EachFingerOnItsOwn) {
    runner.Step(Touches({{1, TouchPhase::Began, {50, 50}}, {2, TouchPhase::Began, {250, 50}}}));
    // Finger 2 must be listed as Stationary, since a finger missing from the frame is taken as
    // cancelled. Resting on B, it adds nothing to the journal.
    runner.Step(
        Touches({{1, TouchPhase::Ended, {50, 50}}, {2, TouchPhase::Stationary, {250, 50}}}));
    EXPECT_THAT(journal, ElementsAre("A:enter#1", "A:down#1", "B:enter#2", "B:down#2", "A:up#1",
                                     "A:click#1", "A:exit#1"));
    journal.clear();
    // Finger 2 slides onto A and lifts there: B gets its up, A no click.
    runner.Step(Touches({{2, TouchPhase::Ended, {50, 50}}}));
    EXPECT_THAT(journal, ElementsAre("B:exit#2", "A:enter#2", "B:up#2", "A:exit#2"));
    journal.clear();
    // A finger that disappears without ending is cancelled: no click.
    runner.Step(Touches({{7, TouchPhase::Began, {50, 50}}}));
    // A step without input holds no touches, so finger 7 is gone. A still gets its up, so that a
    // widget is not left pressed.
    runner.Step();
    EXPECT_THAT(journal, ElementsAre("A:enter#7", "A:down#7", "A:up#7", "A:exit#7"));
}

TEST_F(PointerDispatch, MouseHoversPressesAndClicks) {
    using engine::kMousePointerId;
    // A mouse hovers without any button held, so the enter comes before the press. Unlike a touch
    // it stays after the release, and A's exit waits until the pointer moves to B.
    runner.Step(Mouse(false, false, false, {50, 50}));
    runner.Step(Mouse(true, true, false, {50, 50}));
    runner.Step(Mouse(false, true, false, {55, 50}));
    runner.Step(Mouse(false, false, true, {55, 50}));
    runner.Step(Mouse(false, false, false, {250, 50}));
    EXPECT_THAT(journal, ElementsAre("A:enter#-1", "A:down#-1", "A:up#-1", "A:click#-1",
                                     "A:exit#-1", "B:enter#-1"));
    EXPECT_TRUE(events->IsPointerOverWidget(kMousePointerId));
}

// A frame can carry both a press and a release, and neither may be lost or swapped. Every row
// lists the frames to step and the full journal expected from them.
TEST_F(PointerDispatch, EveryPressAndReleaseOfTheMouseArrivesInOrder) {
    struct Case {
        const char* name;
        std::vector<engine::InputFrame> frames;
        std::vector<std::string> journal;
    };
    const engine::Vec2 onA{50, 50};
    const engine::Vec2 onB{250, 50};
    // Repeated clicks on one spot show a single enter, since the hover does not change between
    // them. In the last row the pointer jumps to B in the same frame as its click, so the hover
    // has to switch before the down is sent, or A would receive it.
    const Case cases[] = {
        {"down and up in one frame",
         {Mouse(true, true, true, onA)},
         {"A:enter#-1", "A:down#-1", "A:up#-1", "A:click#-1"}},
        {"two quick clicks at the same place",
         {Mouse(true, true, true, onA), Mouse(true, true, true, onA)},
         {"A:enter#-1", "A:down#-1", "A:up#-1", "A:click#-1", "A:down#-1", "A:up#-1",
          "A:click#-1"}},
        {"a quick click after a slow one",
         {Mouse(true, true, false, onA), Mouse(false, false, true, onA),
          Mouse(true, true, true, onA)},
         {"A:enter#-1", "A:down#-1", "A:up#-1", "A:click#-1", "A:down#-1", "A:up#-1",
          "A:click#-1"}},
        {"a quick click on B while A is hovered",
         {Mouse(false, false, false, onA), Mouse(true, true, true, onB)},
         {"A:enter#-1", "A:exit#-1", "B:enter#-1", "B:down#-1", "B:up#-1", "B:click#-1"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // All cases share one event system. Clearing here also drops the exit written by the step
        // at the end of the previous case.
        journal.clear();
        for (const engine::InputFrame& frame : c.frames) {
            runner.Step(frame);
        }
        EXPECT_EQ(journal, c.journal);
        // Ends the hover, so that the next case starts with an enter of its own.
        runner.Step(Mouse(false, false, false, {900, 700}));  // away from both
    }
}

TEST_F(PointerDispatch, EventsBubbleToTheNearestHandlerAndStopAtABlocker) {
    // A label inside A: hits on it reach A's handler.
    ImageWidget("Label", 10, 10, 20, 20, a);
    Tap({15, 15}, {15, 15});
    EXPECT_THAT(journal, ElementsAre("A:enter#0", "A:down#0", "A:up#0", "A:click#0", "A:exit#0"));
    journal.clear();
    // Added last, the overlay is topmost, and neither it nor its canvas has a journal. Bubbling
    // follows parents only and never falls through to A, which merely lies underneath.
    ImageWidget("BlockAll", 0, 0, 1280, 800).AddComponent<engine::CanvasGroup>();
    Tap({50, 50}, {50, 50});
    EXPECT_THAT(journal, IsEmpty());
}

}  // namespace

namespace {

// The draw list runs the opposite way to the hit list: parents and earlier siblings come first, so
// that later entries paint over them.
TEST_F(HitTest, DrawListIsTheHitOrderBackToFrontWithMaskClips) {
    engine::SceneObject& panel = ImageWidget("Panel", 0, 0, 400, 400);
    engine::SceneObject& viewport = Widget("Viewport", 10, 10, 100, 100, &panel);
    viewport.AddComponent<engine::RectMask>();
    // Item is 300 wide and reaches far beyond the viewport. Its clip is the viewport's rectangle,
    // not its own: the corner 10, 10 plus 100 gives 110, 110.
    ImageWidget("Item", 0, 0, 300, 50, &viewport);
    ImageWidget("Hidden", 0, 0, 10, 10, &panel).SetActive(false);
    ImageWidget("Last", 0, 0, 10, 10);
    const auto list = engine::CollectWidgetDrawList(world);
    // Viewport has no graphic and Hidden is inactive, which leaves three of the five widgets.
    ASSERT_EQ(list.size(), 3u);
    EXPECT_EQ(list[0].graphic->Object().Name(), "Panel");
    // Panel lies above the mask in the tree, so nothing clips it and the clip stays empty.
    EXPECT_FALSE(list[0].clip.has_value());
    EXPECT_EQ(list[1].graphic->Object().Name(), "Item");
    ASSERT_TRUE(list[1].clip.has_value());
    EXPECT_EQ(list[1].clip->min, (Vec2{10, 10}));
    EXPECT_EQ(list[1].clip->max, (Vec2{110, 110}));
    EXPECT_EQ(list[2].graphic->Object().Name(), "Last");
}

}  // namespace
