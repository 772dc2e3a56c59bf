// The hit test reads the widget trees once a frame and keeps what it read while nothing can have
// changed. A handler run for one finger may open a popup, move, hide or destroy widgets before the
// next finger of the same frame is hit-tested: that finger must see the trees as they are then.
// And the hits must be exactly those of a plain walk of the trees, on any tree.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <random>
#include <string>
#include <vector>

#include "engine/ui/canvas_group.hpp"
#include "engine/ui/graphic.hpp"
#include "engine/ui/rect_mask.hpp"
#include "engine/ui/text.hpp"
#include "engine/ui/widget_event_system.hpp"
#include "ui_fixture.hpp"

namespace {

using engine::TouchPhase;
using engine::Vec2;
using fp::test::PointerJournal;
using testing::ElementsAre;

// Runs `action` when its widget is pressed or entered.
class RunOnPointer : public engine::Component, public engine::PointerHandler {
  public:
    std::function<void()> onDown;
    std::function<void()> onEnter;
    void OnPointerDown(const engine::PointerEvent&) override {
        if (onDown) {
            onDown();
        }
    }
    void OnPointerEnter(const engine::PointerEvent&) override {
        if (onEnter) {
            onEnter();
        }
    }
};

// Button A at the bottom left, whose press runs an action; finger 1 lands at (500, 500) in the
// same frame as finger 0 presses A, over "Below", a journalled widget under everything else.
class ChangeBetweenFingers : public fp::test::UiTest {
  protected:
    ChangeBetweenFingers() {
        engine::SceneObject& below = ImageWidget("Below", 0, 0, 1280, 800);
        below.AddComponent<PointerJournal>(journal);
        engine::SceneObject& button = ImageWidget("A", 0, 0, 100, 100);
        action = &button.AddComponent<RunOnPointer>();
    }
    engine::SceneObject& Journalled(const std::string& name, float x, float y, float w, float h,
                                    engine::SceneObject* parent = nullptr) {
        engine::SceneObject& object = ImageWidget(name, x, y, w, h, parent);
        object.AddComponent<PointerJournal>(journal);
        return object;
    }
    // Finger 0 presses A, then finger 1 presses at (500, 500), in one frame.
    void PressBoth() {
        runner.Step(Touches({{0, TouchPhase::Began, {50, 50}}, {1, TouchPhase::Began, kSecond}}));
    }
    static constexpr Vec2 kSecond{500, 500};
    RunOnPointer* action = nullptr;
};

TEST_F(ChangeBetweenFingers, APopupOpenedByOneFingerCatchesTheNext) {
    engine::SceneObject& popup = Journalled("Popup", 400, 400, 300, 300);
    popup.SetActive(false);
    action->onDown = [&] { popup.SetActive(true); };
    PressBoth();
    EXPECT_THAT(journal, ElementsAre("Popup:enter#1", "Popup:down#1"));
}

TEST_F(ChangeBetweenFingers, APopupOpenedOnEnterCatchesTheNext) {
    engine::SceneObject& popup = Journalled("Popup", 400, 400, 300, 300);
    popup.SetActive(false);
    action->onEnter = [&] { popup.SetActive(true); };
    runner.Step(Touches({{0, TouchPhase::Began, {50, 50}}, {1, TouchPhase::Began, kSecond}}));
    EXPECT_THAT(journal, ElementsAre("Popup:enter#1", "Popup:down#1"));
}

TEST_F(ChangeBetweenFingers, AClosedPopupLetsTheNextThrough) {
    engine::SceneObject& popup = Journalled("Popup", 400, 400, 300, 300);
    action->onDown = [&] { popup.SetActive(false); };
    PressBoth();
    EXPECT_THAT(journal, ElementsAre("Below:enter#1", "Below:down#1"));
}

TEST_F(ChangeBetweenFingers, ADestroyedWidgetIsNotHit) {
    engine::SceneObject& doomed = Journalled("Doomed", 400, 400, 300, 300);
    action->onDown = [&] { world.Destroy(doomed); };
    PressBoth();
    EXPECT_THAT(journal, ElementsAre("Below:enter#1", "Below:down#1"));
}

TEST_F(ChangeBetweenFingers, AMovedWidgetIsHitWhereItIsNow) {
    // Moved through its parent, which has no rectangle: the world position is carried down.
    engine::SceneObject& holder = world.CreateObject("Holder", &canvas.Object());
    Journalled("Moving", 0, 0, 100, 100, &holder);
    holder.localPosition = {900, 0, 0};
    action->onDown = [&] { holder.localPosition = {450, 450, 0}; };
    PressBoth();
    EXPECT_THAT(journal, ElementsAre("Moving:enter#1", "Moving:down#1"));
}

TEST_F(ChangeBetweenFingers, AResizedOrScaledWidgetIsHitInItsNewSize) {
    struct Case {
        const char* name;
        std::function<void(engine::SceneObject&)> grow;
    };
    const Case cases[] = {
        {"resized",
         [](engine::SceneObject& o) {
             o.GetComponent<engine::WidgetRect>()->SetSizeDelta({600, 600});
         }},
        {"scaled",
         [](engine::SceneObject& o) {
             o.localScale = {3.0f, 3.0f, 1.0f};
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        journal.clear();
        engine::SceneObject& panel = Journalled("Panel", 0, 200, 200, 200);
        action->onDown = [&] { c.grow(panel); };
        PressBoth();
        EXPECT_THAT(journal, ElementsAre("Panel:enter#1", "Panel:down#1"));
        runner.Step();  // both fingers gone
        world.Destroy(panel);
        runner.Step();
    }
}

TEST_F(ChangeBetweenFingers, AnInputBlockerSwitchedOnCatchesTheNext) {
    engine::SceneObject& blocker = Journalled("Blocker", 0, 0, 1280, 800);
    blocker.GetComponent<engine::Image>()->color = {0, 0, 0, 0};
    auto& group = blocker.AddComponent<engine::CanvasGroup>();
    group.blocksRaycasts = false;
    action->onDown = [&] { group.blocksRaycasts = true; };
    PressBoth();
    EXPECT_THAT(journal, ElementsAre("Blocker:enter#1", "Blocker:down#1"));
}

TEST_F(ChangeBetweenFingers, AGroupThatStopsIgnoringItsParentsStopsBlocking) {
    engine::SceneObject& popup = Widget("Popup", 400, 400, 300, 300);
    popup.AddComponent<engine::CanvasGroup>().blocksRaycasts = false;
    engine::SceneObject& inner = Journalled("Inner", 0, 0, 300, 300, &popup);
    auto& innerGroup = inner.AddComponent<engine::CanvasGroup>();
    innerGroup.ignoreParentGroups = true;
    action->onDown = [&] { innerGroup.ignoreParentGroups = false; };
    PressBoth();
    EXPECT_THAT(journal, ElementsAre("Below:enter#1", "Below:down#1"));
}

TEST_F(ChangeBetweenFingers, AShrunkMaskClipsTheNext) {
    engine::SceneObject& viewport = Widget("Viewport", 400, 400, 300, 300);
    viewport.AddComponent<engine::RectMask>();
    Journalled("Item", 0, 0, 600, 300, &viewport);
    // The item stays where it is, over (500, 500); the viewport no longer reaches there.
    action->onDown = [&] { viewport.GetComponent<engine::WidgetRect>()->SetSizeDelta({50, 50}); };
    PressBoth();
    EXPECT_THAT(journal, ElementsAre("Below:enter#1", "Below:down#1"));
}

TEST_F(ChangeBetweenFingers, AMaskSwitchedOnClipsTheNext) {
    engine::SceneObject& viewport = Widget("Viewport", 400, 400, 50, 50);
    auto& mask = viewport.AddComponent<engine::RectMask>();
    mask.SetEnabled(false);
    Journalled("Item", 0, 0, 300, 300, &viewport);
    action->onDown = [&] { mask.SetEnabled(true); };
    PressBoth();
    EXPECT_THAT(journal, ElementsAre("Below:enter#1", "Below:down#1"));
}

TEST_F(ChangeBetweenFingers, ARaisedRootCanvasIsHitFirst) {
    engine::RootCanvas& second = engine::RootCanvas::Create(world, "Second");
    second.sortingOrder = -1;
    Journalled("Under", 400, 400, 300, 300, &second.Object());
    Journalled("Over", 400, 400, 300, 300);  // on the first canvas, above the second for now
    action->onDown = [&] { second.sortingOrder = 1; };
    PressBoth();
    EXPECT_THAT(journal, ElementsAre("Under:enter#1", "Under:down#1"));
}

TEST_F(ChangeBetweenFingers, AGraphicTurnedOffLetsTheNextThrough) {
    struct Case {
        const char* name;
        std::function<void(engine::Graphic&)> turnOff;
    };
    const Case cases[] = {
        {"disabled", [](engine::Graphic& g) { g.SetEnabled(false); }},
        {"no raycast target", [](engine::Graphic& g) { g.raycastTarget = false; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        journal.clear();
        engine::SceneObject& cover = Journalled("Cover", 400, 400, 300, 300);
        action->onDown = [&] { c.turnOff(*cover.GetComponent<engine::Graphic>()); };
        PressBoth();
        EXPECT_THAT(journal, ElementsAre("Below:enter#1", "Below:down#1"));
        runner.Step();  // both fingers gone
        world.Destroy(cover);
        runner.Step();
    }
}

TEST_F(ChangeBetweenFingers, ChangesBetweenFramesAreSeen) {
    engine::SceneObject& popup = Journalled("Popup", 400, 400, 300, 300);
    runner.Step(Touches({{1, TouchPhase::Began, kSecond}}));
    runner.Step(Touches({{1, TouchPhase::Moved, kSecond}}));  // no news: no handler runs
    popup.localPosition.x += 1000.0f;                         // by game code, between frames
    runner.Step(Touches({{1, TouchPhase::Moved, kSecond}}));
    EXPECT_THAT(journal,
                ElementsAre("Popup:enter#1", "Popup:down#1", "Popup:exit#1", "Below:enter#1"));
}

// The hit list as the plain walk of the trees finds it: every root canvas by sorting order, each
// tree in hierarchy order, asking each object's components afresh.
struct PlainClip {
    bool any = false;
    float minX = 0, minY = 0, maxX = 0, maxY = 0;
};

void PlainHits(engine::SceneObject& object, Vec2 p, bool blocks, PlainClip clip,
               std::vector<engine::SceneObject*>& out) {
    if (!object.ActiveSelf() || object.IsDestroyed()) {
        return;
    }
    for (const engine::CanvasGroup* group : object.GetComponents<engine::CanvasGroup>()) {
        if (group->Enabled()) {
            blocks = (group->ignoreParentGroups || blocks) && group->blocksRaycasts;
        }
    }
    const engine::WidgetRect* rect = object.GetComponent<engine::WidgetRect>();
    const bool inClip =
        !clip.any || (p.x >= clip.minX && p.x <= clip.maxX && p.y >= clip.minY && p.y <= clip.maxY);
    if (blocks && rect != nullptr && inClip && rect->ContainsWorldPoint(p)) {
        const auto graphics = object.GetComponents<engine::Graphic>();
        if (std::any_of(graphics.begin(), graphics.end(), [](const engine::Graphic* g) {
                return g->Enabled() && g->raycastTarget;
            })) {
            out.push_back(&object);
        }
    }
    const engine::RectMask* mask = object.GetComponent<engine::RectMask>();
    if (rect != nullptr && mask != nullptr && mask->Enabled()) {
        const auto c = rect->GetWorldCorners();
        const float minX = std::min(c[0].x, c[2].x), maxX = std::max(c[0].x, c[2].x);
        const float minY = std::min(c[0].y, c[2].y), maxY = std::max(c[0].y, c[2].y);
        clip = !clip.any ? PlainClip{true, minX, minY, maxX, maxY}
                         : PlainClip{true, std::max(clip.minX, minX), std::max(clip.minY, minY),
                                     std::min(clip.maxX, maxX), std::min(clip.maxY, maxY)};
    }
    for (engine::SceneObject* child : object.Children()) {
        PlainHits(*child, p, blocks, clip, out);
    }
}

std::vector<engine::SceneObject*> PlainWidgetsUnder(const engine::World& world, Vec2 p) {
    std::vector<engine::SceneObject*> roots;
    for (engine::SceneObject* root : world.Roots()) {
        if (root->GetComponent<engine::RootCanvas>() != nullptr) {
            roots.push_back(root);
        }
    }
    std::stable_sort(roots.begin(), roots.end(), [](auto* a, auto* b) {
        return a->template GetComponent<engine::RootCanvas>()->sortingOrder <
               b->template GetComponent<engine::RootCanvas>()->sortingOrder;
    });
    std::vector<engine::SceneObject*> hits;
    for (engine::SceneObject* root : roots) {
        if (root->GetComponent<engine::RootCanvas>()->Enabled()) {
            PlainHits(*root, p, true, {}, hits);
        }
    }
    std::reverse(hits.begin(), hits.end());
    return hits;
}

class RandomTrees : public fp::test::UiTest {
  protected:
    // A random subtree of depth up to `depth`: rectangles anchored and pivoted anywhere, odd
    // scales (fractional, negative) whose products round, plain transform nodes without a
    // rectangle, groups, masks and graphics in every state, some components destroyed.
    void Grow(engine::SceneObject& parent, int depth) {
        const int children = Pick(0, depth > 0 ? 4 : 0);
        for (int i = 0; i < children; ++i) {
            engine::SceneObject& o = world.CreateObject("N" + std::to_string(count_++), &parent);
            const float scales[] = {1.0f, 1.0f, 0.7f, 1.3f, -1.0f, 1.0f / 3.0f, 0.9f};
            o.localScale = {scales[Pick(0, 6)], scales[Pick(0, 6)], 1.0f};
            engine::WidgetRect* rect = nullptr;
            if (Pick(0, 5) > 0) {
                rect = &o.AddComponent<engine::WidgetRect>();
                rect->SetAnchors({Unit(), Unit()}, {Unit(), Unit()});
                rect->SetPivot({Unit(), Unit()});
                rect->SetSizeDelta({Real(-50, 400), Real(-50, 400)});
                rect->SetAnchoredPosition({Real(-300, 300), Real(-300, 300)});
            } else {
                o.localPosition = {Real(-200, 600), Real(-200, 600), 0.0f};
            }
            if (Pick(0, 3) > 0) {
                engine::Graphic& g =
                    Pick(0, 4) > 0 ? static_cast<engine::Graphic&>(o.AddComponent<engine::Image>())
                                   : o.AddComponent<engine::Text>();
                g.SetEnabled(Pick(0, 5) > 0);
                g.raycastTarget = Pick(0, 5) > 0;
            }
            if (Pick(0, 4) == 0) {
                auto& group = o.AddComponent<engine::CanvasGroup>();
                group.blocksRaycasts = Pick(0, 2) > 0;
                group.ignoreParentGroups = Pick(0, 2) == 0;
                group.SetEnabled(Pick(0, 3) > 0);
            }
            if (Pick(0, 4) == 0) {
                o.AddComponent<engine::RectMask>().SetEnabled(Pick(0, 3) > 0);
            }
            if (rect != nullptr && Pick(0, 12) == 0) {
                // A destroyed first rectangle: the next one counts.
                world.Destroy(*rect);
                o.AddComponent<engine::WidgetRect>().SetSizeDelta({Real(0, 300), Real(0, 300)});
            }
            o.SetActive(Pick(0, 8) > 0);
            Grow(o, depth - 1);
        }
    }
    int Pick(int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(random_); }
    float Real(float lo, float hi) {
        return std::uniform_real_distribution<float>(lo, hi)(random_);
    }
    float Unit() { return Real(0.0f, 1.0f); }

    std::mt19937 random_{20240611};
    int count_ = 0;
};

TEST_F(RandomTrees, HitsAreThoseOfThePlainWalk) {
    engine::RootCanvas& second = engine::RootCanvas::Create(world, "Second");
    engine::RootCanvas& third = engine::RootCanvas::Create(world, "Third");
    engine::SceneObject& notACanvas = world.CreateObject("NotACanvas");
    int points = 0;
    int hitsSeen = 0;
    for (int tree = 0; tree < 60; ++tree) {
        for (engine::SceneObject* root :
             {&canvas.Object(), &second.Object(), &third.Object(), &notACanvas}) {
            for (engine::SceneObject* child : std::vector(root->Children())) {
                world.Destroy(*child);
            }
            Grow(*root, 4);
        }
        second.sortingOrder = Pick(-1, 1);
        third.sortingOrder = Pick(-1, 1);
        third.SetEnabled(Pick(0, 3) > 0);
        // Random points, and the corners of every rectangle: on an edge, which counts as inside,
        // a rectangle computed in any other order of rounding would miss by a bit.
        std::vector<Vec2> probes;
        for (int i = 0; i < 40; ++i) {
            probes.push_back({Real(-100, 1380), Real(-100, 900)});
        }
        for (engine::SceneObject* o : world.Objects()) {
            if (const auto* rect = o->GetComponent<engine::WidgetRect>(); rect && Pick(0, 3) == 0) {
                for (const engine::Vec3& corner : rect->GetWorldCorners()) {
                    probes.push_back({corner.x, corner.y});
                }
            }
        }
        for (const Vec2 p : probes) {
            const auto expected = PlainWidgetsUnder(world, p);
            ASSERT_EQ(events->WidgetsUnder(p), expected)
                << "tree " << tree << " at " << p.x << ", " << p.y;
            // The dispatch's topmost widget is the list's first.
            events->ProcessPointer(42, engine::PointerPhase::Began, p);
            EXPECT_EQ(events->IsPointerOverWidget(42), !expected.empty());
            events->ProcessPointer(42, engine::PointerPhase::Canceled, p);
            ++points;
            hitsSeen += expected.empty() ? 0 : 1;
        }
    }
    // The trees are worth comparing: many points hit something, not all.
    EXPECT_GT(hitsSeen, points / 10);
    EXPECT_LT(hitsSeen, points);
}

}  // namespace
