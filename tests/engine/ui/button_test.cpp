/*
 * Drives a button with simulated touches and mouse input, and checks when it clicks, which tint it
 * shows and how its bindings run. The fixture places a 100 by 100 button at the origin and binds
 * it to a component that writes each call it receives into a list. Tests feed input one frame at a
 * time through the runner, then compare that list, the click count and the image's tint with what
 * they expect.
 */
#include "engine/ui/button.hpp"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/ui/canvas_group.hpp"
#include "ui_fixture.hpp"

namespace {

using engine::ButtonVisual;
using engine::TouchPhase;
using testing::ElementsAre;

// A receiver of button bindings, as game code writes them.
class Handlers : public engine::Component {
  public:
    // Bindings name their handler by text, and this table maps the text to the method. It is
    // static, so it is built once, at the first call, and the returned reference stays valid.
    const engine::OperationTable& Operations() const override {
        static const auto table = engine::Operations<Handlers>()
                                      .Add("ButtonPlaySelect", &Handlers::ButtonPlaySelect)
                                      .Add("ButtonChangeColor", &Handlers::ButtonChangeColor)
                                      .Add("btnHomeClicked", &Handlers::btnHomeClicked)
                                      .Build();
        return table;
    }
    void ButtonPlaySelect(std::string option) { calls.push_back("play:" + option); }
    void ButtonChangeColor(int colorInd) { calls.push_back("color:" + std::to_string(colorInd)); }
    void btnHomeClicked() { calls.push_back("home"); }
    std::vector<std::string> calls;
};

class ButtonTest : public fp::test::UiTest {
  protected:
    // With this rectangle a touch at (50, 50) lands on the button and one at (150, 50) misses it.
    // The single binding makes a click show up as "play:music".
    ButtonTest() {
        engine::SceneObject& object = ImageWidget("Play", 0, 0, 100, 100);
        button = &object.AddComponent<engine::Button>();
        image = object.GetComponent<engine::Image>();
        handlers = &world.CreateObject("Main Camera").AddComponent<Handlers>();
        button->AddBinding(handlers->Object(), "ButtonPlaySelect", std::string("music"));
    }
    engine::Button* button = nullptr;
    engine::Image* image = nullptr;
    Handlers* handlers = nullptr;
};

TEST_F(ButtonTest, ClicksOnlyOnPressAndReleaseOverTheSameInteractableButton) {
    struct Case {
        const char* name;
        engine::Vec2 from, to;
        bool interactable;
        bool groupInteractable;
        int clicks;
    };
    const Case cases[] = {
        {"press and release on it", {50, 50}, {90, 10}, true, true, 1},
        {"released off it", {50, 50}, {150, 50}, true, true, 0},
        {"pressed off it", {150, 50}, {50, 50}, true, true, 0},
        {"not interactable", {50, 50}, {50, 50}, false, true, 0},
        {"group not interactable", {50, 50}, {50, 50}, true, false, 0},
    };
    auto& group = button->Object().AddComponent<engine::CanvasGroup>();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The list is emptied for each case, but the button's own click count is not, so it adds
        // up over the whole loop.
        handlers->calls.clear();
        button->interactable = c.interactable;
        group.interactable = c.groupInteractable;
        Tap(c.from, c.to);
        EXPECT_EQ(handlers->calls.size(), static_cast<std::size_t>(c.clicks));
    }
    // Five cases ran and only the first one clicks, so the total is 1. The list holds just the
    // calls of the last case, which has none.
    EXPECT_EQ(button->ClickCount(), 1);
    EXPECT_THAT(handlers->calls, testing::IsEmpty());
}

TEST_F(ButtonTest, PressedTintOnlyWhileInteractableAndOver) {
    runner.Step(Touches({{0, TouchPhase::Began, {50, 50}}}));
    EXPECT_EQ(button->Visual(), ButtonVisual::Pressed);
    EXPECT_EQ(image->transitionTint, button->colors.pressed);
    EXPECT_EQ(image->color, (engine::ColorF{1, 1, 1, 1}));  // the game's own tint is untouched
    runner.Step(Touches({{0, TouchPhase::Moved, {150, 50}}}));
    EXPECT_EQ(button->Visual(), ButtonVisual::Normal);
    // Released off the button, so this press adds no call; the list checked further down therefore
    // holds only the second press.
    runner.Step(Touches({{0, TouchPhase::Ended, {150, 50}}}));

    button->interactable = false;
    runner.Step(Touches({{0, TouchPhase::Began, {50, 50}}}));
    // The finger is on the button, yet the disabled tint wins over the pressed one.
    EXPECT_EQ(image->transitionTint, button->colors.disabled);
    // Made interactable during the press (as a press handler may do), the press shows and counts.
    button->interactable = true;
    // A stationary touch keeps the press going without movement, giving the button a frame in
    // which to take up the changed flag.
    runner.Step(Touches({{0, TouchPhase::Stationary, {50, 50}}}));
    EXPECT_EQ(image->transitionTint, button->colors.pressed);
    runner.Step(Touches({{0, TouchPhase::Ended, {50, 50}}}));
    EXPECT_EQ(handlers->calls, std::vector<std::string>{"play:music"});
    EXPECT_EQ(image->transitionTint, button->colors.normal);
}

TEST_F(ButtonTest, AQuickClickWithinOneFrameClicksAndLeavesTheButtonUp) {
    // A touchpad tap: the button went down and up before the frame began.
    runner.Step(Mouse(true, true, true, {50, 50}));
    EXPECT_EQ(handlers->calls, std::vector<std::string>{"play:music"});
    EXPECT_NE(button->Visual(), ButtonVisual::Pressed);
    EXPECT_NE(image->transitionTint, button->colors.pressed);
    // The same tap again at the same place is a second click.
    runner.Step(Mouse(true, true, true, {50, 50}));
    EXPECT_EQ(button->ClickCount(), 2);
}

TEST_F(ButtonTest, BindingsRunInOrderWithTextIntegerOrNoArgument) {
    // Removes the fixture's binding, which would otherwise put "play:music" at the front of the
    // list.
    button->onClick.clear();
    button->AddBinding(handlers->Object(), "ButtonPlaySelect", std::string("effects"));
    // A binding can be given the component itself, as here, or the object that carries it, as in
    // the lines around it.
    button->AddBinding(*handlers, "ButtonChangeColor", std::int32_t{8});
    button->AddBinding(handlers->Object(), "btnHomeClicked");
    Tap({50, 50}, {50, 50});
    EXPECT_THAT(handlers->calls, ElementsAre("play:effects", "color:8", "home"));
}

// Three bindings fail in different ways: an unknown name, an argument of the wrong kind and a
// destroyed target. The valid one comes last, so its call shows that a failure does not end the
// run.
TEST_F(ButtonTest, BrokenBindingsAreReportedAndTheRestStillRun) {
    button->onClick.clear();
    button->AddBinding(handlers->Object(), "NoSuchHandler");
    button->AddBinding(*handlers, "ButtonChangeColor", std::string("eight"));  // wrong kind
    engine::SceneObject& doomed = world.CreateObject("Doomed");
    button->AddBinding(doomed, "btnHomeClicked");
    button->AddBinding(handlers->Object(), "btnHomeClicked");
    // Destroyed after the binding was made and before the tap, so the click meets a target that no
    // longer exists.
    world.Destroy(doomed);
    Tap({50, 50}, {50, 50});
    EXPECT_THAT(handlers->calls, ElementsAre("home"));
    EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, "NoSuchHandler"));
    // An argument of the wrong kind is logged as an error, while an unknown name and a missing
    // target are only warnings.
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "ButtonChangeColor"));
    EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, "target object is gone"));
}

}  // namespace
