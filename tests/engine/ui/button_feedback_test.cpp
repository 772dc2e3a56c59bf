// A press-feedback component as the screens use it, on a button with a state machine: it makes the
// button interactable on pointer-down and, when the finger slides off, non-interactable again so
// that the release does not click.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/animation/animator.hpp"
#include "engine/ui/button.hpp"
#include "ui_fixture.hpp"

namespace {

using engine::TouchPhase;

class PressFeedback : public engine::Component, public engine::PointerHandler {
  public:
    void OnStart() override {
        anim = GetComponent<engine::Animator>();
        btn = GetComponent<engine::Button>();
    }
    void OnPointerDown(const engine::PointerEvent&) override {
        if (!bPointerUp) {
            return;
        }
        btn->interactable = true;
        bPointerUp = false;
        anim->SetBool("bPointerIn", true);
    }
    void OnPointerUp(const engine::PointerEvent&) override {
        bPointerUp = true;
        anim->SetBool("bPointerIn", false);
    }
    void OnPointerExit(const engine::PointerEvent&) override {
        anim->SetBool("bPointerIn", false);
        btn->interactable = false;
        anim->SetTrigger("Highlighted");
    }
    bool bPointerUp = true;
    engine::Animator* anim = nullptr;
    engine::Button* btn = nullptr;
};

class Clicks : public engine::Component {
  public:
    const engine::OperationTable& Operations() const override {
        static const auto table =
            engine::Operations<Clicks>().Add("ButtonClearAllClicked", &Clicks::Clicked).Build();
        return table;
    }
    void Clicked() { ++count; }
    int count = 0;
};

// Runs before the event system in creation order, but its frame hook comes after it.
class ReadsAfterEvents : public engine::Component {
  public:
    explicit ReadsAfterEvents(const Clicks& clicks) : clicks_(clicks) {}
    void OnFrame() override { seen.push_back(clicks_.count); }
    std::vector<int> seen;

  private:
    const Clicks& clicks_;
};

class UiFlowTest : public fp::test::UiTest {
  protected:
    UiFlowTest() {
        engine::SceneObject& object = ImageWidget("ButtonClearAll", 0, 0, 100, 100);
        object.tag = "BUTTON";
        button = &object.AddComponent<engine::Button>();
        animator = &object.AddComponent<engine::Animator>();
        animator->AddParameter("bPointerIn", engine::AnimatorParameterType::Bool);
        animator->AddParameter("Highlighted", engine::AnimatorParameterType::Trigger);
        animator->AddState({"Normal", nullptr});
        animator->AddState({"Pressed", nullptr});
        animator->AddTransition({"Normal", "Pressed", {{"bPointerIn"}}});
        animator->AddTransition(
            {"Pressed", "Normal", {{"bPointerIn", engine::ConditionMode::IfNot}}});
        feedback = &object.AddComponent<PressFeedback>();
        clicks = &world.CreateObject("Main Camera").AddComponent<Clicks>();
        button->AddBinding(clicks->Object(), "ButtonClearAllClicked");
        runner.Step();
    }
    engine::Button* button = nullptr;
    engine::Animator* animator = nullptr;
    PressFeedback* feedback = nullptr;
    Clicks* clicks = nullptr;
};

TEST_F(UiFlowTest, SlidingOffDuringAPressCancelsTheClickUntilTheNextPress) {
    runner.Step(Touches({{0, TouchPhase::Began, {50, 50}}}));
    EXPECT_EQ(animator->CurrentStateName(), "Pressed");
    runner.Step(Touches({{0, TouchPhase::Moved, {150, 50}}}));
    EXPECT_FALSE(button->interactable);
    EXPECT_EQ(animator->CurrentStateName(), "Normal");
    runner.Step(Touches({{0, TouchPhase::Moved, {50, 50}}}));  // back on, still pressed
    runner.Step(Touches({{0, TouchPhase::Ended, {50, 50}}}));
    EXPECT_EQ(clicks->count, 0);
    EXPECT_TRUE(feedback->bPointerUp);

    // The next press makes it interactable again, and a tap clicks once.
    Tap({50, 50}, {50, 50});
    EXPECT_EQ(clicks->count, 1);
}

TEST_F(UiFlowTest, PressesAreHandledBeforeOrdinaryFrameHooksAndTaggedWidgetsAreFound) {
    auto& reader = world.CreateObject("Gameplay").AddComponent<ReadsAfterEvents>(*clicks);
    // An event system created after the reader still handles the press first.
    world.Destroy(*events);
    events = &world.CreateObject("EventSystem2").AddComponent<engine::WidgetEventSystem>();
    Tap({50, 50}, {50, 50});
    EXPECT_THAT(reader.seen, testing::ElementsAre(0, 1));
    const auto under = events->WidgetsUnder({10, 10});
    ASSERT_EQ(under.size(), 1u);
    EXPECT_EQ(under[0]->tag, "BUTTON");
}

}  // namespace
