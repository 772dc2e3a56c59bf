/*
 * Checks how ButtonControll turns pointer hooks into animator parameters and the button's
 * interactable flag. The tests call down, up and exit directly and read the control's flags, the
 * animator and the button after each call. A press opens with a down and closes only with an up;
 * an exit in between ends the pressed look but not the press. That rule decides whether the next
 * down is accepted.
 */
#include "frame/button_controll.hpp"

#include <gtest/gtest.h>

#include "engine/animation/animator.hpp"
#include "engine/ui/button.hpp"
#include "frame_fixture.hpp"

namespace {

using fp::test::FrameTest;
using frame::ButtonControll;

class ButtonControllTest : public FrameTest {
  protected:
    // The parameters are added by hand instead of from a controller file. The only state has no
    // clip and no transitions, so a trigger that is set stays set and can be checked.
    ButtonControllTest() {
        engine::SceneObject& object = world.CreateObject("Play");
        button = &object.AddComponent<engine::Button>();
        animator = &object.AddComponent<engine::Animator>();
        animator->AddParameter("bPointerIn", engine::AnimatorParameterType::Bool);
        animator->AddParameter("Highlighted", engine::AnimatorParameterType::Trigger);
        animator->AddState({"Normal", nullptr});
        control = &object.AddComponent<ButtonControll>();
        runner.Step();  // start hooks: the control finds its animator and button
    }

    engine::PointerEvent event;
    engine::Button* button = nullptr;
    engine::Animator* animator = nullptr;
    ButtonControll* control = nullptr;
};

TEST_F(ButtonControllTest, FindsItsAnimatorAndButtonAtStart) {
    EXPECT_EQ(control->anim.Get(), animator);
    EXPECT_EQ(control->btn.Get(), button);
}

// bPointerIn and bPointerUp are opposites here, but they part when the pointer slides off, so both
// are checked.
TEST_F(ButtonControllTest, APressAndItsReleaseDriveThePointerBool) {
    control->OnPointerDown(event);
    EXPECT_TRUE(control->bPointerIn);
    EXPECT_FALSE(control->bPointerUp);
    EXPECT_TRUE(animator->GetBool("bPointerIn"));
    control->OnPointerUp(event);
    EXPECT_FALSE(control->bPointerIn);
    EXPECT_TRUE(control->bPointerUp);
    EXPECT_FALSE(animator->GetBool("bPointerIn"));
}

TEST_F(ButtonControllTest, ASecondPressBeforeTheReleaseChangesNothing) {
    control->OnPointerDown(event);
    control->OnPointerExit(event);  // bPointerIn off, press still open
    // The exit has already switched the button off; setting it again makes the starting point
    // plain. If the second down were accepted, it would switch the button back on, and the checks
    // below would fail.
    button->interactable = false;
    control->OnPointerDown(event);
    EXPECT_FALSE(control->bPointerIn);
    EXPECT_FALSE(button->interactable);
    EXPECT_FALSE(animator->GetBool("bPointerIn"));
}

TEST_F(ButtonControllTest, SlidingOffLeavesTheButtonDeadUntilTheNextAcceptedPress) {
    control->OnPointerDown(event);
    control->OnPointerExit(event);
    EXPECT_FALSE(control->bPointerIn);
    EXPECT_FALSE(control->bPointerUp) << "the press stays open until the finger lifts";
    EXPECT_FALSE(button->interactable);
    EXPECT_TRUE(animator->IsTriggerSet("Highlighted"));
    // Lifting the finger closes the press but does not revive the button. Only the following down
    // does, and it is accepted because the press is closed.
    control->OnPointerUp(event);
    EXPECT_FALSE(button->interactable);
    control->OnPointerDown(event);
    EXPECT_TRUE(button->interactable);
}

// One row per setting of changeInteractable, with accepted telling whether a press on a
// switched-off button should take effect.
struct PressOnDeadButton {
    const char* name;
    bool changeInteractable;
    bool accepted;
};

class ButtonControllInteractable : public ButtonControllTest,
                                   public ::testing::WithParamInterface<PressOnDeadButton> {};

TEST_P(ButtonControllInteractable, APressOnAButtonCodeMadeNonInteractable) {
    control->changeInteractable = GetParam().changeInteractable;
    button->interactable = false;
    control->OnPointerDown(event);
    // All three values move together: an accepted press revives the button and sets both the flag
    // and the animator's bool, while an ignored one leaves all of them false.
    EXPECT_EQ(button->interactable, GetParam().accepted);
    EXPECT_EQ(control->bPointerIn, GetParam().accepted);
    EXPECT_EQ(animator->GetBool("bPointerIn"), GetParam().accepted);
}

INSTANTIATE_TEST_SUITE_P(Cases, ButtonControllInteractable,
                         ::testing::Values(PressOnDeadButton{"MadeInteractable", true, true},
                                           PressOnDeadButton{"Ignored", false, false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(ButtonControllTest, WithoutChangeInteractableSlidingOffKeepsTheButtonAlive) {
    // With this off the control leaves interactable alone, and sliding off does not set the
    // Highlighted trigger either.
    control->changeInteractable = false;
    control->OnPointerDown(event);
    control->OnPointerExit(event);
    EXPECT_TRUE(button->interactable);
    EXPECT_FALSE(animator->IsTriggerSet("Highlighted"));
}

}  // namespace
