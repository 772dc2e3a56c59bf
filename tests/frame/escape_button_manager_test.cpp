/*
 * Drives the back-button manager through scene loads, popups and key presses in a stepped world,
 * then checks the entry stack, what the screen's components heard and the lock. Showing a popup or
 * calling the static add function puts text entries on the stack; a press of Escape acts on the
 * last one. Loading a scene runs the fixture's builder, which makes fresh probe components and
 * repoints the fixture at them, so a test loads a scene before it uses those pointers. The stack
 * is process-wide, and the base fixture resets that state around each test.
 */
#include "frame/escape_button_manager.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "frame_fixture.hpp"

namespace {

using fp::test::FrameTest;
using frame::EscapeButtonManager;

// What a screen's controller receives from the back button.
struct ControllerProbe : engine::Component {
    // In call order. Text that came with a parameter is kept as "Say:" plus the text, so a test
    // sees exactly what was passed.
    std::vector<std::string> heard;
    bool quit = false;
    void ExitGame() { heard.emplace_back("ExitGame"); }
    void btnHomeClicked() { heard.emplace_back("btnHomeClicked"); }
    void btnPauseClick() { heard.emplace_back("btnPauseClick"); }
    void Say(std::string text) { heard.push_back("Say:" + text); }
    const engine::OperationTable& Operations() const override {
        // Built on the first call and shared by all instances. The strings are the names that
        // stack entries use, so renaming one here breaks delivery even though the code still
        // compiles.
        static const auto table = engine::Operations<ControllerProbe>()
                                      .Add("ExitGame", &ControllerProbe::ExitGame)
                                      .Add("btnHomeClicked", &ControllerProbe::btnHomeClicked)
                                      .Add("btnPauseClick", &ControllerProbe::btnPauseClick)
                                      .Add("Say", &ControllerProbe::Say)
                                      .Build();
        return table;
    }
};

// The painting screen's controller answers the options popup's entry itself.
struct OptionsCloser : engine::Component {
    // Only counted: nothing here hides the popup or pops its entry, so a test can tell what the
    // manager does by itself.
    int closed = 0;
    void ButtonCloseOptionsPopUp() { ++closed; }
    const engine::OperationTable& Operations() const override {
        static const auto table =
            engine::Operations<OptionsCloser>()
                .Add("ButtonCloseOptionsPopUp", &OptionsCloser::ButtonCloseOptionsPopUp)
                .Build();
        return table;
    }
};

class EscapeButtonTest : public FrameTest {
  protected:
    // The manager is created outside the scene builders, once per test, and gets a frame before
    // any scene is loaded. "Splash" builds nothing, so it has no camera, popups or back entry.
    EscapeButtonTest() {
        world.RegisterScene("HomeScene", [this](engine::World& w) { Build(w, false); });
        world.RegisterScene("PaintingScene", [this](engine::World& w) { Build(w, true); });
        world.RegisterScene("Splash", [](engine::World&) {});
        engine::SceneObject& object = world.CreateObject("EscapeButtonManager");
        manager = &object.AddComponent<EscapeButtonManager>();
        runner.Step();
    }

    // Runs on each load of the two screens. The screen name passed on decides which back entry
    // BuildScreen declares: "ExitGame" at home, "btnHomeClicked" for painting.
    void Build(engine::World& w, bool painting) {
        Screen screen = BuildScreen(w, {"PopUpShop", "PopUpOptions", "PopUpSettings"},
                                    painting ? "PaintingScene" : "HomeScene");
        probe = &screen.camera->AddComponent<ControllerProbe>();
        closer = painting ? &screen.camera->AddComponent<OptionsCloser>() : nullptr;
        menus = screen.manager;
    }

    // The key is down for this one frame only; later steps without input do not repeat the press.
    void PressKey(engine::Key key) {
        engine::InputFrame frame;
        frame.keysDown = {key};
        runner.Step(frame);
    }
    void PressBack() { PressKey(engine::Key::Escape); }

    EscapeButtonManager* manager = nullptr;
    // Null until a screen is built, and replaced by the next build. `closer` is also null on the
    // home screen.
    ControllerProbe* probe = nullptr;
    OptionsCloser* closer = nullptr;
    frame::MenuManager* menus = nullptr;
};

// An empty parameter adds no star, and stars inside a parameter are kept as they are: "Say" with
// "a*b" is stored as "Say*a*b".
TEST_F(EscapeButtonTest, AddJoinsNameAndParameterWithAStar) {
    EscapeButtonManager::AddEscapeButonFunction("ClosePopUpMenuEsc", "PopUpOptions");
    EscapeButtonManager::AddEscapeButonFunction("ClosePopUpMenuEsc", "");
    EscapeButtonManager::AddEscapeButonFunction("Say", "a*b");
    EXPECT_EQ(Stack(), (std::vector<std::string>{"ClosePopUpMenuEsc*PopUpOptions",
                                                 "ClosePopUpMenuEsc", "Say*a*b"}));
}

struct SceneSeed {
    const char* scene;
    // Expected entries from bottom to top; the last one is what the next press takes.
    std::vector<std::string> stack;
};

class EscapeButtonSeed : public EscapeButtonTest,
                         public ::testing::WithParamInterface<SceneSeed> {};

// Starts from two leftover entries and a set lock, so a load that merely added its seed would
// fail. No frame is stepped after the load: the seed must be in place when LoadScene returns.
TEST_P(EscapeButtonSeed, EverySceneLoadResetsTheStackAndTheLock) {
    EscapeButtonManager::AddEscapeButonFunction("ClosePopUpMenuEsc", "PopUpShop");
    EscapeButtonManager::AddEscapeButonFunction("ClosePopUpMenuEsc", "PopUpOptions");
    manager->bDisableEsc = true;
    ASSERT_TRUE(world.LoadScene(GetParam().scene));
    EXPECT_EQ(Stack(), GetParam().stack);
    EXPECT_FALSE(manager->bDisableEsc);
}

INSTANTIATE_TEST_SUITE_P(Scenes, EscapeButtonSeed,
                         ::testing::Values(SceneSeed{"HomeScene", {"ExitGame"}},
                                           SceneSeed{"PaintingScene", {"btnHomeClicked"}},
                                           SceneSeed{"Splash", {}}),
                         [](const auto& info) { return std::string(info.param.scene); });

// The second manager is held by a Ref because it is gone after the step, when a plain pointer
// would dangle. The last load shows that it left nothing behind that seeds the stack again.
TEST_F(EscapeButtonTest, TheManagerSurvivesSceneLoadsAndASecondOneRemovesItself) {
    ASSERT_TRUE(world.LoadScene("HomeScene"));
    ASSERT_TRUE(world.LoadScene("PaintingScene"));
    EXPECT_FALSE(manager->IsDestroyed());
    const engine::Ref<EscapeButtonManager> second =
        &world.CreateObject("Another").AddComponent<EscapeButtonManager>();
    runner.Step();
    EXPECT_TRUE(second.IsGone());
    EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, "second EscapeButtonManager"));
    ASSERT_TRUE(world.LoadScene("HomeScene"));
    EXPECT_EQ(Stack(), std::vector<std::string>{"ExitGame"}) << "one seed, not two";
}

// Running the last "ExitGame" entry empties the stack, unlike a lone "btnPauseClick", which stays.
TEST_F(EscapeButtonTest, BackAtHomeWithNothingOpenQuits) {
    ASSERT_TRUE(world.LoadScene("HomeScene"));
    runner.Step();
    PressBack();
    EXPECT_EQ(probe->heard, std::vector<std::string>{"ExitGame"});
    EXPECT_TRUE(Stack().empty());
    EXPECT_TRUE(log.Contains(engine::LogLevel::Info, "1    ExitGame"));
}

// One press closes the popup and must not reach the "ExitGame" below it. The entry is popped
// during the press; the object is expected to be inactive once MenuClosed is called, which the
// test does by hand as there is no animator.
TEST_F(EscapeButtonTest, BackWithAPopupOpenClosesItAndThePopupManagerPops) {
    ASSERT_TRUE(world.LoadScene("HomeScene"));
    runner.Step();
    engine::SceneObject* shop = world.FindPath("Canvas/PopUps/PopUpShop");
    menus->ShowPopUpMenu(shop);
    shop->GetComponent<frame::Menu>()->MenuOpened();
    PressBack();
    EXPECT_TRUE(probe->heard.empty());
    EXPECT_EQ(Stack(), std::vector<std::string>{"ExitGame"});
    shop->GetComponent<frame::Menu>()->MenuClosed();
    EXPECT_FALSE(shop->ActiveSelf());
}

// MenuOpened is not called here, so the press comes before the popup has been reported open, and
// its entry must still be popped.
TEST_F(EscapeButtonTest, PaintingScreenWithTheSettingsPopupShowingClosesIt) {
    ASSERT_TRUE(world.LoadScene("PaintingScene"));
    runner.Step();
    menus->ShowPopUpMenu(world.FindPath("Canvas/PopUps/PopUpSettings"));
    ASSERT_EQ(Stack(),
              (std::vector<std::string>{"btnHomeClicked", "ClosePopUpMenuEsc*PopUpSettings"}));
    PressBack();
    EXPECT_TRUE(probe->heard.empty()) << "still on the painting screen";
    EXPECT_EQ(Stack(), std::vector<std::string>{"btnHomeClicked"});
}

// With an OptionsCloser on the camera the press goes to its ButtonCloseOptionsPopUp. As that only
// counts, both "btnHomeClicked" and the popup's entry remain and the popup stays active.
TEST_F(EscapeButtonTest, TheOptionsPopupClosesThroughThePaintingController) {
    ASSERT_TRUE(world.LoadScene("PaintingScene"));
    runner.Step();
    menus->ShowPopUpMenu(world.FindPath("Canvas/PopUps/PopUpOptions"));
    PressBack();
    EXPECT_EQ(closer->closed, 1);
    EXPECT_EQ(Stack().size(), 2u) << "the controller pops when it closes the popup";
    EXPECT_TRUE(world.FindPath("Canvas/PopUps/PopUpOptions")->ActiveSelf());
}

TEST_F(EscapeButtonTest, WithoutAPaintingControllerTheOptionsEntryGoesToTheCanvas) {
    ASSERT_TRUE(world.LoadScene("HomeScene"));
    runner.Step();
    menus->ShowPopUpMenu(world.FindPath("Canvas/PopUps/PopUpOptions"));
    PressBack();
    EXPECT_EQ(Stack(), std::vector<std::string>{"ExitGame"}) << "closed by the popup manager";
}

// The first press locks for 2 s. The second, 1 s later, is dropped; the log is cleared just before
// it, so an empty log proves that it wrote nothing. The third comes after 2.1 s and takes "one".
TEST_F(EscapeButtonTest, APressWhileLockedIsIgnoredEvenInTheLog) {
    ASSERT_TRUE(world.LoadScene("HomeScene"));
    EscapeButtonManager::AddEscapeButonFunction("Say", "one");
    EscapeButtonManager::AddEscapeButonFunction("Say", "two");
    PressBack();
    runner.StepSeconds(1.0);
    log.Clear();
    PressBack();
    EXPECT_EQ(probe->heard, std::vector<std::string>{"Say:two"});
    EXPECT_TRUE(log.Entries().empty());
    runner.StepSeconds(1.1);
    PressBack();
    EXPECT_EQ(probe->heard, (std::vector<std::string>{"Say:two", "Say:one"}));
}

// The stack holds "Say*first*second" in full; the cut happens on delivery, where "first" is passed
// and "second" is dropped. The whole entry is popped.
TEST_F(EscapeButtonTest, OnlyTheTextUpToTheSecondStarIsPassed) {
    ASSERT_TRUE(world.LoadScene("HomeScene"));
    EscapeButtonManager::AddEscapeButonFunction("Say", "first*second");
    PressBack();
    EXPECT_EQ(probe->heard, std::vector<std::string>{"Say:first"});
    EXPECT_EQ(Stack(), std::vector<std::string>{"ExitGame"});
}

// "Splash" seeds nothing, so the pause entry is alone, and the camera with its probe has to be
// made by hand. The 2.1 s wait outlasts the lock of the first press.
TEST_F(EscapeButtonTest, ALonePauseEntryIsDeliveredOnEveryPressAndNeverPopped) {
    ASSERT_TRUE(world.LoadScene("Splash"));
    world.FindObject("EscapeButtonManager");
    world.CreateObject("Main Camera").tag = "MainCamera";
    world.FindObject("Main Camera")->AddComponent<engine::Camera>();
    auto& pauseProbe = world.FindObject("Main Camera")->AddComponent<ControllerProbe>();
    EscapeButtonManager::AddEscapeButonFunction("btnPauseClick", "");
    PressBack();
    runner.StepSeconds(2.1);
    PressBack();
    EXPECT_EQ(pauseProbe.heard, (std::vector<std::string>{"btnPauseClick", "btnPauseClick"}));
    EXPECT_EQ(Stack(), std::vector<std::string>{"btnPauseClick"});
}

// The empty press at 0 s starts a routine that ends at 2 s. The press at 1 s locks again and would
// hold until 3 s by its own routine, but at 2.1 s the older one has already cleared the shared
// flag.
TEST_F(EscapeButtonTest, AnEmptyStackPressStillStartsALockThatEndsTheNextOneEarly) {
    ASSERT_TRUE(world.LoadScene("Splash"));
    PressBack();  // empty: nothing runs, but its lock routine starts
    runner.StepSeconds(1.0);
    ASSERT_TRUE(world.LoadScene("HomeScene"));  // the load clears the lock, the routine lives on
    EscapeButtonManager::AddEscapeButonFunction("Say", "x");
    PressBack();
    EXPECT_TRUE(manager->bDisableEsc);
    runner.StepSeconds(1.1);  // the first routine ends 2 s after the empty press
    EXPECT_FALSE(manager->bDisableEsc);
}

// The log is cleared after the load, so the match can only come from the key press. P reports the
// entry without running it.
TEST_F(EscapeButtonTest, PWritesTheTopEntryToTheLog) {
    ASSERT_TRUE(world.LoadScene("PaintingScene"));
    log.Clear();
    PressKey(engine::Key::P);
    EXPECT_TRUE(log.Contains(engine::LogLevel::Info, "btnHomeClicked"));
    EXPECT_TRUE(probe->heard.empty());
}

}  // namespace
