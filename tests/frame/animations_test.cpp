// The frame's animation files played by the engine's state machine: popups open and close with
// their end events, buttons squash and bounce back, the intro moves on by itself.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "engine/animation/animator.hpp"
#include "engine/animation/animator_controller_file.hpp"
#include "engine/ui/button.hpp"
#include "frame/button_controll.hpp"
#include "frame/intro_loading.hpp"
#include "frame_fixture.hpp"

namespace {

using fp::test::FrameTest;

// Reads the controller from the source tree, so the tests play the real asset files. A failed
// parse is reported with the file name and the parser's message, and the empty handle is still
// returned. A file that cannot be opened reaches the parser as empty text.
engine::AnimatorControllerHandle Controller(const std::string& name) {
    std::ifstream in(std::filesystem::path(FP_SOURCE_DIR) / "assets" / name);
    std::stringstream text;
    text << in.rdbuf();
    auto parsed = engine::ParseAnimatorController(text.str(), name);
    EXPECT_TRUE(parsed.controller != nullptr) << name << ": " << parsed.error;
    return parsed.controller;
}

TEST(FrameAnimationFiles, EveryControllerParses) {
    for (const char* name :
         {"animations/popup.controller.json", "animations/button.controller.json",
          "animations/intro_title.controller.json"}) {
        EXPECT_NE(Controller(name), nullptr) << name;
    }
}

// Plays the popup clips on a real screen with its manager. The Animator sits on the popup itself,
// while the scale that the tests read is that of its child AnimationHolder.
class PopupAnimationTest : public FrameTest {
  protected:
    PopupAnimationTest() {
        // The builder runs inside LoadScene and fills the fixture's pointers, so these are valid
        // only after the load below.
        world.RegisterScene("HomeScene", [this](engine::World& w) {
            screen = BuildScreen(w, {"PopUpShop"});
            shop = screen.popUps->FindChild("PopUpShop");
            holder = &w.CreateObject("AnimationHolder", shop);
            w.CreateObject("Backdrop", shop);
            shop->AddComponent<engine::Animator>().SetController(
                Controller("animations/popup.controller.json"));
        });
        EXPECT_TRUE(world.LoadScene("HomeScene"));
        frame::EscapeButtonManager::AddEscapeButonFunction("ExitGame");
        runner.StepSeconds(2.0);
    }

    Screen screen;
    engine::SceneObject* shop = nullptr;
    engine::SceneObject* holder = nullptr;
};

TEST_F(PopupAnimationTest, OpensWithABounceAndLetsInputThroughAtTheEnd) {
    screen.manager->ShowPopUpMenu(shop);
    float largest = 0.0f;
    double openedAfter = -1.0;
    const double start = world.Time().time;
    // Stops at the first frame in which the overlay lets input through, or after 60 frames. In the
    // latter case openedAfter keeps its -1 and the lower bound below fails, so a popup that never
    // finishes opening does not pass unnoticed.
    for (int frame = 0; frame < 60 && openedAfter < 0; ++frame) {
        runner.Step();
        largest = std::max(largest, holder->localScale.x);
        if (!screen.blockAll->blocksRaycasts) {
            openedAfter = world.Time().time - start;
        }
    }
    EXPECT_GT(largest, 1.05f) << "overshoots: a bounce";
    EXPECT_GT(openedAfter, 0.3);
    EXPECT_LT(openedAfter, 0.6);
    // The overshoot has to settle on exactly 1, or the open popup would stay slightly too large.
    runner.StepSeconds(0.2);
    EXPECT_FLOAT_EQ(holder->localScale.x, 1.0f);
}

TEST_F(PopupAnimationTest, ClosesAndHidesItselfWhenTheClipEnds) {
    screen.manager->ShowPopUpMenu(shop);
    runner.StepSeconds(0.6);
    screen.manager->ClosePopUpMenu(shop);
    // Partway through the closing clip the popup must still be visible and input still blocked.
    // Hiding belongs to the clip's end, which falls between 0.15 and 0.45 seconds after the call.
    runner.StepSeconds(0.15);
    EXPECT_TRUE(shop->ActiveSelf());
    EXPECT_TRUE(screen.blockAll->blocksRaycasts);
    runner.StepSeconds(0.3);
    EXPECT_FALSE(shop->ActiveSelf());
    EXPECT_FALSE(screen.blockAll->blocksRaycasts);

    // Closing left the object inactive, so this checks that the animator starts over properly when
    // it is shown again, and that the scale left by the closing clip is gone.
    screen.manager->ShowPopUpMenu(shop);  // and opens again
    runner.StepSeconds(0.6);
    EXPECT_FALSE(screen.blockAll->blocksRaycasts);
    EXPECT_FLOAT_EQ(holder->localScale.x, 1.0f);
}

class ButtonAnimationTest : public FrameTest {
  protected:
    // Uses the real button controller, whose parameters and states come from the file. The two
    // frames let the start hooks run before a test sends pointer events.
    ButtonAnimationTest() {
        engine::SceneObject& object = world.CreateObject("Play");
        object.AddComponent<engine::Button>();
        animator = &object.AddComponent<engine::Animator>();
        animator->SetController(Controller("animations/button.controller.json"));
        control = &object.AddComponent<frame::ButtonControll>();
        button = &object;
        runner.StepFrames(2);
    }

    engine::PointerEvent event;
    engine::SceneObject* button = nullptr;
    engine::Animator* animator = nullptr;
    frame::ButtonControll* control = nullptr;
};

TEST_F(ButtonAnimationTest, SquashesUnderTheFingerAndBouncesBackWhenLetGo) {
    // The hooks are called directly, without an event system, so the test decides their order
    // itself.
    control->OnPointerDown(event);
    runner.StepSeconds(0.15);
    EXPECT_EQ(animator->CurrentStateName(), "Pressed");
    EXPECT_LT(button->localScale.x, 0.95f);
    control->OnPointerUp(event);
    // This exit follows an up, so the press is already over. It must not leave a trigger set that
    // would pull the button out of the next press.
    control->OnPointerExit(event);  // a lifted touch also leaves
    float largest = 0.0f;
    // Half a second at 60 frames per second is long enough for the bounce to pass its peak and
    // come to rest, so the checks below see both the overshoot and the final state.
    for (int frame = 0; frame < 30; ++frame) {
        runner.Step();
        largest = std::max(largest, button->localScale.x);
    }
    EXPECT_GT(largest, 1.05f) << "a bounce";
    EXPECT_EQ(animator->CurrentStateName(), "Normal");
    EXPECT_FALSE(animator->IsTriggerSet("Highlighted")) << "used up, not left for the next press";
    EXPECT_FLOAT_EQ(button->localScale.x, 1.0f);

    control->OnPointerDown(event);  // the next press squashes again
    runner.StepSeconds(0.15);
    EXPECT_EQ(animator->CurrentStateName(), "Pressed");
}

// An exit without an earlier down is what a hovering mouse causes. A trigger set here would stay
// pending and disturb a later press.
TEST_F(ButtonAnimationTest, APointerThatOnlyPassedOverLeavesNoTriggerBehind) {
    control->OnPointerExit(event);
    runner.StepFrames(2);
    EXPECT_FALSE(animator->IsTriggerSet("Highlighted"));
    EXPECT_EQ(animator->CurrentStateName(), "Normal");
}

TEST_F(FrameTest, TheIntroTitleAnimatesThenLoadsTheSplash) {
    // The scene needs no content; it only has to be registered under the name that the intro
    // loads.
    world.RegisterScene("Splash", [](engine::World&) {});
    engine::SceneObject& title = world.CreateObject("Title");
    title.AddComponent<engine::Animator>().SetController(
        Controller("animations/intro_title.controller.json"));
    title.AddComponent<frame::IntroLoading>();
    // The load must not come too early: after one second nothing has been loaded, and by three
    // seconds in total the splash has.
    runner.StepSeconds(1.0);
    EXPECT_EQ(world.LastLoadedSceneName(), "");
    runner.StepSeconds(2.0);
    EXPECT_EQ(world.LastLoadedSceneName(), "Splash");
}

}  // namespace
