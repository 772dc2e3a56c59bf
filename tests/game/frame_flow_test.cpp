// The frame's screens from their scene files, headless, as a player meets them: the intro, the
// loading screen and the home screen with its popups, the back button and the rate prompt.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/animation/animator.hpp"
#include "engine/audio/headless_sound_source.hpp"
#include "engine/graphics/image_file.hpp"
#include "engine/scene/scene_file.hpp"
#include "engine/settings/memory_settings_store.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/canvas_group.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/widget_event_system.hpp"
#include "engine/ui/widget_rect.hpp"
#include "frame/escape_button_manager.hpp"
#include "frame/frame_fixture.hpp"
#include "frame/grown_ups_check.hpp"
#include "frame/menu_manager.hpp"
#include "frame/rate.hpp"
#include "game/game_components.hpp"
#include "host/game_links.hpp"
#include "paint/tiskora.hpp"
#include "painting/tools/page_picker.hpp"
#include "painting/tools/tool_tray.hpp"
#include "support/world_fixture.hpp"

namespace {

// The frame's fixture (settings in memory, a recording link opener, fresh process-wide state)
// with the game's scene types and the real assets.
class FrameFlowTest : public fp::test::FrameTest {
  protected:
    // Component types are registered before a test loads a scene, so the scene files can name
    // them. The asset root is built from the FP_SOURCE_DIR macro, so it doesn't depend on the
    // folder the tests run in.
    FrameFlowTest() {
        game::RegisterGameComponents(world.Components());
        world.Assets().SetRoot(std::filesystem::path(FP_SOURCE_DIR) / "assets");
        world.Assets().SetImageLoader(&engine::LoadPng);
    }

    // From the intro to the home screen, as at a start of the game.
    void StartTheGame() {
        // A failed ASSERT returns from this helper only. A test that calls it plainly runs on, one
        // that wraps the call in ASSERT_NO_FATAL_FAILURE stops there.
        ASSERT_TRUE(world.LoadScene("Intro"));
        // At most 60 * 10 = 600 steps, so a start that gets stuck fails at the check below instead
        // of looping forever. The loop stops on the very step that brings up the home screen;
        // tests step on from there to see what that screen does next.
        for (int frame = 0; frame < 60 * 10 && world.LastLoadedSceneName() != "HomeScene";
             ++frame) {
            runner.Step();
            scenesSeen.push_back(world.LastLoadedSceneName());
        }
        ASSERT_EQ(world.LastLoadedSceneName(), "HomeScene");
    }
    // The game started, then play pressed on the home screen and the painting screen's opening
    // waited out (its sound-mode popup is up).
    void PlayToThePaintingScreen() {
        // Passes a failed start on to this helper, which then returns before it presses anything.
        ASSERT_NO_FATAL_FAILURE(StartTheGame());
        runner.StepSeconds(2.0);
        Click("Canvas/Play");
        runner.StepFrames(2);
        ASSERT_EQ(world.LastLoadedSceneName(), "PaintingScene");
        runner.StepSeconds(3.0);
    }

    engine::SceneObject* At(const std::string& path) const { return world.FindPath(path); }
    // Reads the popup's own active flag, not its parents'. A path that isn't in the scene counts
    // as not showing, so a popup of another screen simply gives false, and so would a misspelt
    // name in an EXPECT_FALSE.
    bool Showing(const std::string& popup) const {
        engine::SceneObject* object = At("Canvas/PopUps/" + popup);
        return object != nullptr && object->ActiveSelf();
    }
    // Calls the button itself, with no pointer and no position, so it says nothing about whether a
    // finger could reach the button. Tests that care about that send pointer frames through the
    // runner. The path must name an object with a Button.
    void Click(const std::string& path) {
        engine::SceneObject* object = At(path);
        ASSERT_NE(object, nullptr) << path;
        ASSERT_TRUE(object->GetComponent<engine::Button>()->Click()) << path;
    }
    // Escape is down for a single step, then time runs on. Whatever a test checks after this is
    // the state some two seconds after the press, with closing animations played, and a second
    // call straight after is a press of its own.
    void PressBack() {
        engine::InputFrame frame;
        frame.keysDown = {engine::Key::Escape};
        runner.Step(frame);
        runner.StepSeconds(2.1);  // past the back button's lock
    }
    // A grown-up holds the named circle until the check lets them through.
    void PassTheCheck() {
        // The circle to hold is read from the check itself, so this works whichever one it asks
        // for. The check must already be open and asking.
        auto* check = At("Canvas/PopUps/PopUpGrownUps")->GetComponent<frame::GrownUpsCheck>();
        ASSERT_TRUE(check->IsAsking());
        check->RingPressed(check->TargetRing());
        runner.StepSeconds(2.1);
        runner.StepSeconds(1.1);  // the next popup's opening
    }
    // Looks only at the blocker under "Canvas", which the loaded scene must have. A popup on
    // another canvas isn't covered by it.
    bool InputBlocked() const {
        return At("Canvas/BlockAll")->GetComponent<engine::CanvasGroup>()->blocksRaycasts;
    }

    // One entry for each step of StartTheGame, in order and with repeats. A second start in the
    // same test adds to the list, as nothing clears it.
    std::vector<std::string> scenesSeen;
};

// Starts with no stored count, so this is the first run: the counter goes to 1, no rating is asked
// for, and the home screen blocks input and then frees it again.
TEST_F(FrameFlowTest, TheFirstStartGoesFromTheIntroThroughTheLoadingScreenHome) {
    StartTheGame();
    EXPECT_NE(std::find(scenesSeen.begin(), scenesSeen.end(), "Intro"), scenesSeen.end());
    EXPECT_NE(std::find(scenesSeen.begin(), scenesSeen.end(), "Splash"), scenesSeen.end());
    // The fallback of -1 keeps a count that was never written apart from a real one.
    EXPECT_EQ(settings->GetInt("appStartedNumber", -1), 1);
    EXPECT_EQ(Stack(), std::vector<std::string>{"ExitGame"});
    runner.Step();  // the home screen's start hooks
    EXPECT_TRUE(InputBlocked()) << "the first visit holds input a moment";
    runner.StepSeconds(2.0);
    EXPECT_FALSE(InputBlocked());
    EXPECT_FALSE(Showing("PopUpRate"));
    EXPECT_TRUE(log.Contains(engine::LogLevel::Info, "appStartedNumber 1"));
    // Goes over the whole log, so an error from the intro or the loading screen fails the test
    // too, not just one from the home screen.
    for (const auto& entry : log.Entries()) {
        EXPECT_NE(entry.level, engine::LogLevel::Error) << entry.message;
    }
}

TEST_F(FrameFlowTest, TheLoadingBarNeverFallsBack) {
    // Loads the loading screen directly, without the intro, and follows it until it hands over to
    // another scene.
    ASSERT_TRUE(world.LoadScene("Splash"));
    float last = 0.0f;
    while (world.LastLoadedSceneName() == "Splash") {
        runner.Step();
        // The step may just have loaded the next scene. The bar's path wouldn't be found there, so
        // the scene is checked again before the bar is read.
        if (world.LastLoadedSceneName() != "Splash") {
            break;
        }
        const float fill =
            At("Canvas/ProgressFrame/ProgressBar")->GetComponent<engine::Image>()->FillAmount();
        // The small tolerance lets float rounding pass while a visible step back still fails.
        EXPECT_GE(fill, last - 1e-6f);
        last = fill;
    }
    // A bar stuck at zero would pass the check in the loop. The last fill seen before the scene
    // changed must be at least half, which shows that the bar really moved.
    EXPECT_GE(last, 0.5f);
}

TEST_F(FrameFlowTest, TheSixthStartAsksForARatingAndTheBackButtonClosesItThenQuits) {
    // Five starts are stored and this one makes six. The prompt appears and the saved count is
    // back at 0, so the counting begins anew once the player has been asked.
    settings->SetInt("appStartedNumber", 5);
    StartTheGame();
    runner.StepSeconds(0.6);
    ASSERT_TRUE(Showing("PopUpRate"));
    EXPECT_EQ(settings->SavedValues().GetInt("appStartedNumber", -1), 0);
    runner.StepSeconds(1.2);
    EXPECT_FALSE(InputBlocked()) << "open: the popup lets input through";
    // The screen's own entry lies at the bottom and the popup's lies on top. Back takes the last
    // one first, so the first press closes the prompt and only the second reaches ExitGame. In an
    // entry, the part after the star names what the action works on.
    EXPECT_EQ(Stack(), (std::vector<std::string>{"ExitGame", "ClosePopUpMenuEsc*PopUpRate"}));

    PressBack();
    EXPECT_FALSE(Showing("PopUpRate")) << "closed and hidden by its animation";
    EXPECT_FALSE(InputBlocked());
    EXPECT_FALSE(world.QuitRequested());
    PressBack();
    EXPECT_TRUE(world.QuitRequested());
}

TEST_F(FrameFlowTest, ARatingLightsTheStarsAsksAGrownUpAndNeverComesBack) {
    // Seven stored starts make this the eighth, and the prompt still shows: it isn't tied to
    // exactly the sixth.
    settings->SetInt("appStartedNumber", 7);
    StartTheGame();
    runner.StepSeconds(2.0);
    ASSERT_TRUE(Showing("PopUpRate"));
    const std::string stars =
        "Canvas/PopUps/PopUpRate/AnimationHolder/Body/ContentHolder/StarsHolder/";
    // Pressing the fourth star must light stars 1 to 4 and leave the fifth dark, which the loop
    // below checks one by one.
    Click(stars + "StarBG4");
    for (int i = 1; i <= 5; ++i) {
        EXPECT_EQ(
            At(stars + "StarBG" + std::to_string(i) + "/Star" + std::to_string(i))->ActiveSelf(),
            i <= 4)
            << i;
    }
    // The rating is saved at the press, before the grown-up has passed the check, so it counts
    // even if the check is never passed.
    EXPECT_EQ(settings->SavedValues().GetInt("alreadyRated", 0), 1);
    runner.StepSeconds(0.1);
    ASSERT_TRUE(Showing("PopUpGrownUps"));
    // The check is up but nobody has held the circle yet, so no link may have been opened.
    EXPECT_TRUE(platform->openedUrls.empty());
    runner.StepSeconds(1.5);
    EXPECT_FALSE(Showing("PopUpRate"));

    // Done by hand rather than with PassTheCheck, so that the opened link can be checked right
    // after the hold and the closing of the popup a second later.
    auto* check = At("Canvas/PopUps/PopUpGrownUps")->GetComponent<frame::GrownUpsCheck>();
    check->RingPressed(check->TargetRing());
    runner.StepSeconds(2.1);
    ASSERT_EQ(platform->openedUrls.size(), 1u);
    EXPECT_EQ(platform->openedUrls[0], host::StorePageLink()) << "this build's own store page";
    runner.StepSeconds(1.0);
    EXPECT_FALSE(Showing("PopUpGrownUps"));
    EXPECT_FALSE(InputBlocked());

    // The next run, many starts later.
    fp::test::ResetFrameProcessState();
    // The settings are the same ones as before, so alreadyRated is still set. Thirty starts are
    // far more than the six that bring up the prompt, so only the stored rating can keep it away.
    settings->SetInt("appStartedNumber", 30);
    StartTheGame();
    runner.StepSeconds(2.0);
    EXPECT_FALSE(Showing("PopUpRate"));
}

TEST_F(FrameFlowTest, TheGrownUpsCornerOpensAndEveryWayOutWaitsForTheCheck) {
    StartTheGame();
    runner.StepSeconds(2.0);
    Click("Canvas/GrownUps");
    runner.StepSeconds(1.1);
    ASSERT_FALSE(Showing("PopUpShop")) << "the corner itself waits for a grown-up";
    ASSERT_TRUE(Showing("PopUpGrownUps"));
    PassTheCheck();
    ASSERT_TRUE(Showing("PopUpShop"));
    EXPECT_FALSE(Showing("PopUpGrownUps"));
    EXPECT_FALSE(InputBlocked());
    // A link out of the corner asks again, although a grown-up passed the check a moment ago to
    // get in: passing once doesn't open the next way out.
    Click("Canvas/PopUps/PopUpShop/AnimationHolder/Body/MoreGames");
    runner.StepSeconds(0.6);
    ASSERT_TRUE(Showing("PopUpGrownUps"));
    auto* check = At("Canvas/PopUps/PopUpGrownUps")->GetComponent<frame::GrownUpsCheck>();
    EXPECT_NE(check->instruction->text.find("hold"), std::string::npos);
    PressBack();  // the back button closes the check first
    EXPECT_FALSE(Showing("PopUpGrownUps"));
    // Only the check had to go. The corner beneath it stays open and is then closed with its own
    // button, after which the stack must be down to the home screen's entry.
    EXPECT_TRUE(Showing("PopUpShop"));
    Click("Canvas/PopUps/PopUpShop/AnimationHolder/Body/Close");
    runner.StepSeconds(1.1);
    EXPECT_FALSE(Showing("PopUpShop"));
    EXPECT_EQ(Stack(), std::vector<std::string>{"ExitGame"});
}

TEST_F(FrameFlowTest, PlayGoesToThePaintingScreenAndBackComesHomeThenQuits) {
    ASSERT_NO_FATAL_FAILURE(PlayToThePaintingScreen());
    // Only the bottom entry is compared, because the sound-mode popup has put its own on top. That
    // is why the first press below stays on the painting screen and the second goes home.
    EXPECT_EQ(Stack().front(), "btnHomeClicked");
    PressBack();  // the sound-mode popup
    EXPECT_EQ(world.LastLoadedSceneName(), "PaintingScene");
    PressBack();
    runner.StepFrames(2);
    EXPECT_EQ(world.LastLoadedSceneName(), "HomeScene");
    EXPECT_EQ(Stack(), std::vector<std::string>{"ExitGame"});
    PressBack();
    EXPECT_TRUE(world.QuitRequested());
}

}  // namespace

namespace {

// Sends real pointer frames through the runner instead of calling Click, because the squash
// belongs to a finger that is down on the button.
TEST_F(FrameFlowTest, AFingerOnThePlayButtonSquashesIt) {
    StartTheGame();
    runner.StepSeconds(2.0);
    engine::InputFrame down;
    // The press is one frame with down and held set. The frames after it have held alone, as a
    // finger that stays in place gives.
    down.pointer = {.down = true, .held = true, .up = false, .position = {640.0f, 290.0f}};
    runner.Step(down);
    engine::InputFrame held;
    held.pointer = {.down = false, .held = true, .up = false, .position = {640.0f, 290.0f}};
    // Twenty more frames give the animator time to reach its pressed state and shrink the button.
    // The pointer is never released, so the state is still there to be checked.
    for (int i = 0; i < 20; ++i) {
        runner.Step(held);
    }
    auto* animator = At("Canvas/Play")->GetComponent<engine::Animator>();
    EXPECT_EQ(animator->CurrentStateName(), "Pressed");
    EXPECT_TRUE(animator->GetBool("bPointerIn"));
    EXPECT_LT(At("Canvas/Play")->localScale.x, 0.95f);
}

}  // namespace

namespace {

// The popups looked for after each row, on both screens. The list of showing popups is built in
// this order and compared as a whole, so a row that expects several must name them in the same
// order.
const std::vector<std::string> kPopUps{"PopUpShop",     "PopUpRate",    "PopUpMessage",
                                       "PopUpGrownUps", "PopUpOptions", "PopUpSettings",
                                       "PopUpCorner"};

// The back button on every screen in every popup state, on the real scene files: each row
// brings a screen into a state as a player would, presses back once and names what must be on
// screen afterwards. Input must never be left blocked, and the next press must answer too.
TEST_F(FrameFlowTest, TheBackButtonAlwaysAnswers) {
    // One screen state: how to reach it, then the scene, the popups and the quit request expected
    // after a single press of back.
    struct Row {
        const char* state;
        std::function<void()> reach;
        const char* sceneAfter;
        std::vector<std::string> showingAfter;
        bool quits = false;
    };
    // These helpers build on one another: options calls choose, which calls painting. Each loads
    // its scene anew, so a row doesn't depend on what the row before it left open.
    const auto home = [this] {
        ASSERT_TRUE(world.LoadScene("HomeScene"));
        runner.StepSeconds(2.0);
    };
    const auto painting = [this] {
        ASSERT_TRUE(world.LoadScene("PaintingScene"));
        runner.StepSeconds(2.0);  // the opening, with the sound-mode popup up
    };
    const auto choose = [this, painting] {
        painting();
        Click("Canvas/PopUps/PopUpSettings/AnimationHolder/ButtonMusic");
        runner.StepSeconds(1.5);
    };
    const auto options = [this, choose] {
        choose();
        Click("Canvas/ButtonOptions");
        runner.StepSeconds(1.5);
    };
    // Only two rows leave their screen: painting with nothing open goes home, and home with
    // nothing open quits. The quitting row must stay last, because the loop returns after it and
    // rows behind it would never run.
    const std::vector<Row> rows{
        {"home, the grown-ups' check before the corner",
         [this, home] {
             home();
             Click("Canvas/GrownUps");
             runner.StepSeconds(1.1);
         },
         "HomeScene",
         {}},
        {"home, the corner",
         [this, home] {
             home();
             Click("Canvas/GrownUps");
             runner.StepSeconds(1.1);
             PassTheCheck();
         },
         "HomeScene",
         {}},
        {"home, the check over the corner",
         [this, home] {
             home();
             Click("Canvas/GrownUps");
             runner.StepSeconds(1.1);
             PassTheCheck();
             Click("Canvas/PopUps/PopUpShop/AnimationHolder/Body/Privacy");
             runner.StepSeconds(1.1);
         },
         "HomeScene",
         {"PopUpShop"}},
        {"home, the rate prompt",
         [this, home] {
             home();
             // The prompt is opened through the menu manager, as the number of starts wouldn't
             // bring it up at this point.
             frame::FindMenuManager(world)->ShowPopUpMenu(At("Canvas/PopUps/PopUpRate"));
             runner.StepSeconds(1.1);
         },
         "HomeScene",
         {}},
        {"home, a star pressed: the check over the closing rate prompt",
         [this, home] {
             home();
             frame::FindMenuManager(world)->ShowPopUpMenu(At("Canvas/PopUps/PopUpRate"));
             runner.StepSeconds(1.1);
             Click(
                 "Canvas/PopUps/PopUpRate/AnimationHolder/Body/ContentHolder/StarsHolder/"
                 "StarBG3");
             runner.StepSeconds(1.5);
         },
         "HomeScene",
         {}},
        {"painting, the sound-mode popup of the opening", painting, "PaintingScene", {}},
        {"painting, nothing open", choose, "HomeScene", {}},
        {"painting, options", options, "PaintingScene", {}},
        {"painting, the sound-mode popup from the options",
         [this, options] {
             options();
             Click("Canvas/PopUps/PopUpOptions/AnimationHolder/ButtonSettings");
             runner.StepSeconds(1.5);
         },
         "PaintingScene",
         {}},
        {"painting, the grown-ups' check from the options",
         [this, options] {
             options();
             Click("Canvas/PopUps/PopUpOptions/AnimationHolder/ButtonGrownUps");
             runner.StepSeconds(1.1);
         },
         "PaintingScene",
         {"PopUpOptions"}},
        {"painting, the corner from the options",
         [this, options] {
             options();
             Click("Canvas/PopUps/PopUpOptions/AnimationHolder/ButtonGrownUps");
             runner.StepSeconds(1.1);
             PassTheCheck();
         },
         "PaintingScene",
         {"PopUpOptions"}},
        {"home, nothing open", home, "HomeScene", {}, true},
    };
    // One real start through the intro comes first; after that the rows load their scenes
    // directly.
    StartTheGame();
    runner.StepSeconds(2.0);
    for (const Row& row : rows) {
        SCOPED_TRACE(row.state);
        row.reach();
        // A failed ASSERT inside reach leaves only that lambda or helper. Without this check the
        // row would go on and press back in a state it never reached.
        if (HasFatalFailure()) {
            return;
        }
        PressBack();
        // Two more frames let a scene change asked for by the press take place before the scene's
        // name is read.
        runner.StepFrames(2);
        EXPECT_EQ(world.QuitRequested(), row.quits);
        if (row.quits) {
            return;  // the last row
        }
        EXPECT_EQ(world.LastLoadedSceneName(), row.sceneAfter);
        std::vector<std::string> showing;
        for (const std::string& popup : kPopUps) {
            if (Showing(popup)) {
                showing.push_back(popup);
            }
        }
        EXPECT_EQ(showing, row.showingAfter);
        EXPECT_FALSE(InputBlocked());
        EXPECT_FALSE(Stack().empty()) << "the screen's own entry stays";
        // With nothing open on the painting screen a finger must be able to paint again. The
        // std::string makes this compare the text; two plain char pointers would be compared by
        // address.
        if (row.sceneAfter == std::string("PaintingScene") && row.showingAfter.empty()) {
            EXPECT_TRUE(world.FindComponent<paint::Tiskora>()->drawEnabled) << "painting goes on";
        }
    }
    // Reached only if no row has quits set, so the table can't lose its last row unnoticed.
    ADD_FAILURE() << "the last row quits";
}

}  // namespace

namespace {

// A screen that none of the frame's or the sound's code knows by name: its scene file alone says
// what back does there and what the music does, and both work.
TEST_F(FrameFlowTest, ANewScreenDeclaresItsBackEntryAndItsMusic) {
    // The process id in the name keeps test processes that run at the same time out of each
    // other's folder.
    const auto folder =
        std::filesystem::temp_directory_path() / ("fp_new_screen_" + std::to_string(::getpid()));
    std::filesystem::create_directories(folder);
    const auto file = folder / "PictureShelf.json";
    // The unnamed stream is destroyed at the end of this statement, which flushes and closes the
    // file. It is therefore complete before the scene entry is made from it.
    std::ofstream(file) << R"({"objects": [
      {"name": "Main Camera", "tag": "MainCamera", "position": [640, 400, -10],
       "components": [{"type": "Camera", "orthographicSize": 400}, {"type": "MenuManager"}]},
      {"name": "Screen", "components": [
        {"type": "BackButtonSeed", "entry": "LoadScene*HomeScene"},
        {"type": "SceneMusic", "music": "stop"}]}]})";
    const engine::SceneFileEntry shelf = engine::MakeSceneFileEntry(file);
    // From here LoadScene finds the screen by this name, as it finds the game's own scenes.
    world.RegisterScene("PictureShelf", shelf.build, shelf.prepare);

    StartTheGame();
    runner.StepSeconds(2.0);
    // Looked up once on the home screen and used again after two scene changes, so the test also
    // relies on the SoundManager object outliving the scene it was found in.
    auto* music = world.FindPath("SoundManager/Music")->GetComponent<engine::SoundSource>();
    ASSERT_TRUE(music->IsPlaying()) << "the home screen's music";
    ASSERT_TRUE(world.LoadScene("PictureShelf"));
    // The shelf's entry is the whole stack: ExitGame is gone, so back on the shelf can't end the
    // game. Its entry is there right after the load, before any step has run.
    EXPECT_EQ(Stack(), std::vector<std::string>{"LoadScene*HomeScene"});
    runner.StepSeconds(1.0);
    EXPECT_FALSE(music->IsPlaying()) << "the shelf stops the music";

    PressBack();
    runner.StepFrames(2);
    EXPECT_EQ(world.LastLoadedSceneName(), "HomeScene") << "back on the shelf goes home";
    EXPECT_EQ(Stack(), std::vector<std::string>{"ExitGame"});
    runner.StepSeconds(1.0);
    EXPECT_TRUE(music->IsPlaying()) << "home plays it again";
    std::filesystem::remove_all(folder);
}

}  // namespace
namespace {

// The rate prompt interrupted while it opens and once it is open: by a second press that shows
// it again, by a resize of the window, by a load of the home screen. Each time it ends fully open,
// input goes through, and the outermost star answers where it is drawn.
TEST_F(FrameFlowTest, AnInterruptedOpeningEndsOpenWithItsButtonsWhereTheyAreDrawn) {
    // Something that cuts into the opening. Each one is tried at both moments below, which makes 3
    // * 2 = 6 rounds.
    struct Interruption {
        const char* name;
        std::function<void()> interrupt;
    };
    // Finds the popup anew at each call, because a scene load builds new objects and a pointer
    // kept from before it would point at the old ones.
    const auto rate = [this] { return At("Canvas/PopUps/PopUpRate"); };
    const std::vector<Interruption> interruptions{
        {"a second press", [&] { frame::FindMenuManager(world)->ShowPopUpMenu(rate()); }},
        {"a resize",
         [&] {
             world.SetScreen({1024, 768});
         }},
        {"a scene load",
         [&] {
             ASSERT_TRUE(world.LoadScene("HomeScene"));
             runner.StepSeconds(2.0);
             frame::FindMenuManager(world)->ShowPopUpMenu(rate());
         }},
    };
    struct Moment {
        const char* name;
        double seconds;
        bool growing;
    };
    // Part-way through the opening, and after it, when its end has let input through.
    const std::vector<Moment> moments{{"part-way", 0.1, true}, {"open", 1.0, false}};
    const std::string stars =
        "Canvas/PopUps/PopUpRate/AnimationHolder/Body/ContentHolder/StarsHolder/";
    StartTheGame();
    runner.StepSeconds(2.0);
    for (const Moment& moment : moments) {
        for (const Interruption& interruption : interruptions) {
            SCOPED_TRACE(std::string(interruption.name) + " " + moment.name);
            // Each round begins with a fresh home screen and the usual window size, since the
            // resize of an earlier round would otherwise still hold.
            ASSERT_TRUE(world.LoadScene("HomeScene"));
            world.SetScreen({1280, 800});
            runner.StepSeconds(2.0);
            frame::FindMenuManager(world)->ShowPopUpMenu(rate());
            runner.StepSeconds(moment.seconds);
            // Makes sure the round really is at the moment it is named after: still below 0.95
            // while growing, exactly 1 when open. Without this a change in the animation's length
            // could turn the part-way rounds into a second set of open ones.
            const float scale = At("Canvas/PopUps/PopUpRate/AnimationHolder")->localScale.x;
            if (moment.growing) {
                ASSERT_LT(scale, 0.95f);
            } else {
                ASSERT_FLOAT_EQ(scale, 1.0f);
            }
            interruption.interrupt();
            runner.StepSeconds(1.0);
            ASSERT_TRUE(Showing("PopUpRate"));
            EXPECT_FLOAT_EQ(At("Canvas/PopUps/PopUpRate/AnimationHolder")->localScale.x, 1.0f);
            EXPECT_FALSE(InputBlocked());
            // The first star, pressed where it is drawn, lights.
            const auto corners =
                At(stars + "StarBG1")->GetComponent<engine::WidgetRect>()->GetWorldCorners();
            // Corners 0 and 2 lie opposite each other, so their midpoint is the centre. Corners at
            // (100, 200) and (140, 240) give (120, 220).
            const engine::Vec2 centre{(corners[0].x + corners[2].x) / 2,
                                      (corners[0].y + corners[2].y) / 2};
            // A press and a release in two frames. With down true the pointer is down and held;
            // with down false only up is set, at the same place.
            for (const bool down : {true, false}) {
                engine::InputFrame frame;
                frame.pointer = {down, down, !down, centre};
                runner.Step(frame);
            }
            EXPECT_TRUE(At(stars + "StarBG1/Star1")->ActiveSelf());
            runner.StepSeconds(3.0);
            // The pressed star can bring up the grown-ups' check; it is cancelled so that the
            // round doesn't end with it open.
            if (Showing("PopUpGrownUps")) {
                At("Canvas/PopUps/PopUpGrownUps")->GetComponent<frame::GrownUpsCheck>()->Cancel();
                runner.StepSeconds(1.0);
            }
        }
    }
}

// Drawn part-way grown (its state machine held there), the prompt's outer stars answer at the
// places they are drawn, not where they stand when it is fully open.
TEST_F(FrameFlowTest, APartGrownPromptAnswersWhereItIsDrawn) {
    StartTheGame();
    runner.StepSeconds(2.0);
    engine::SceneObject* rate = At("Canvas/PopUps/PopUpRate");
    frame::FindMenuManager(world)->ShowPopUpMenu(rate);
    runner.StepSeconds(1.0);
    const std::string stars =
        "Canvas/PopUps/PopUpRate/AnimationHolder/Body/ContentHolder/StarsHolder/";
    // Reads the corners at the time of the call, so asking for the same star before and after the
    // scaling gives its two places.
    const auto centreOf = [&](const std::string& star) {
        const auto c = At(stars + star)->GetComponent<engine::WidgetRect>()->GetWorldCorners();
        return engine::Vec2{(c[0].x + c[2].x) / 2, (c[0].y + c[2].y) / 2};
    };
    const engine::Vec2 openPlace = centreOf("StarBG5");
    // The animator is switched off before the scale is set, as it drives that same scale and could
    // write over the value on the next step.
    rate->GetComponent<engine::Animator>()->SetEnabled(false);
    At("Canvas/PopUps/PopUpRate/AnimationHolder")->localScale = {0.73f, 0.73f, 1.0f};
    const engine::Vec2 drawnPlace = centreOf("StarBG5");
    // At 0.73 a star 200 units from the point it is scaled about moves in by 0.27 * 200 = 54. The
    // two places must lie more than 50 apart, or one press could hit the star at both.
    ASSERT_LT(drawnPlace.x, openPlace.x - 50.0f);
    const auto* events = world.FindComponent<engine::WidgetEventSystem>();
    const auto under = events->WidgetsUnder(openPlace);
    // The list is checked for being empty first, because front() on an empty vector is undefined.
    EXPECT_TRUE(under.empty() || under.front() != At(stars + "StarBG5")) << "not where it is not";
    const auto press = [&](engine::Vec2 at) {
        for (const bool down : {true, false}) {
            engine::InputFrame frame;
            frame.pointer = {down, down, !down, at};
            runner.Step(frame);
        }
    };
    // The empty place is pressed first. Once a press has lit the star, it could no longer show
    // that the other place does nothing.
    press(openPlace);
    EXPECT_FALSE(At(stars + "StarBG5/Star5")->ActiveSelf());
    press(drawnPlace);
    EXPECT_TRUE(At(stars + "StarBG5/Star5")->ActiveSelf());
}

}  // namespace

namespace {

// The whole way a child and a grown-up go, headless on the real scene files: home, play, a sound
// mode, a stroke, options, the sound-mode popup, back, back home, the grown-ups' corner, music
// off, play again (no music while painting, every press clicks), back, back, quit.
TEST_F(FrameFlowTest, FromHomeToPaintingToTheGrownUpsCornerAndOut) {
    StartTheGame();
    runner.StepSeconds(2.0);
    // Asks for the headless kind of source, which counts how often it was played; the click check
    // near the end needs that count.
    const auto source = [this](const char* name) {
        return world.FindPath(std::string("SoundManager/") + name)
            ->GetComponent<engine::HeadlessSoundSource>();
    };
    engine::HeadlessSoundSource* music = source("Music");
    engine::HeadlessSoundSource* click = source("ButtonClick");
    // One finger over 40 frames: it lands at x = 300 and moves 12 to the right each frame, up to
    // 300 + 12 * 39 = 768. It isn't lifted here, so the music can be checked while it still
    // paints.
    const auto stroke = [this](float y) {
        for (int i = 0; i < 40; ++i) {
            engine::InputFrame frame;
            frame.touches = {{0,
                              i == 0 ? engine::TouchPhase::Began : engine::TouchPhase::Moved,
                              {300.0f + 12.0f * i, y}}};
            runner.Step(frame);
        }
    };
    // Lifts the same finger, id 0, then steps once more without touches so that the painting
    // screen sees a frame after the stroke.
    const auto endStroke = [this] {
        engine::InputFrame frame;
        frame.touches = {{0, engine::TouchPhase::Ended, {800.0f, 400.0f}}};
        runner.Step(frame);
        runner.Step();
    };

    Click("Canvas/Play");
    runner.StepSeconds(2.0);
    ASSERT_EQ(world.LastLoadedSceneName(), "PaintingScene");
    Click("Canvas/PopUps/PopUpSettings/AnimationHolder/ButtonMusic");
    runner.StepSeconds(1.5);
    stroke(400.0f);
    EXPECT_TRUE(music->IsPlaying()) << "music mode: the music plays while a finger paints";
    endStroke();
    Click("Canvas/ButtonOptions");
    runner.StepSeconds(1.5);
    // The sound-mode popup takes the place of the options instead of lying over them. One back
    // therefore leaves nothing open, and the next one goes home.
    Click("Canvas/PopUps/PopUpOptions/AnimationHolder/ButtonSettings");
    runner.StepSeconds(1.5);
    ASSERT_TRUE(Showing("PopUpSettings"));
    PressBack();
    EXPECT_FALSE(Showing("PopUpSettings"));
    EXPECT_EQ(world.LastLoadedSceneName(), "PaintingScene");
    PressBack();
    runner.StepFrames(2);
    ASSERT_EQ(world.LastLoadedSceneName(), "HomeScene");

    runner.StepSeconds(2.0);
    Click("Canvas/GrownUps");
    runner.StepSeconds(1.1);
    PassTheCheck();
    ASSERT_TRUE(Showing("PopUpShop"));
    Click("Canvas/PopUps/PopUpShop/AnimationHolder/Body/SoundMusic");
    runner.StepSeconds(0.5);
    EXPECT_FALSE(music->IsPlaying()) << "music off";
    EXPECT_TRUE(At("Canvas/PopUps/PopUpShop/AnimationHolder/Body/SoundMusic/MusicOnOff")
                    ->GetComponent<engine::Image>()
                    ->Enabled())
        << "the off marker shows";
    // Read from the saved values, so the choice has been stored and doesn't just live in the
    // running game.
    EXPECT_EQ(settings->SavedValues().GetInt("MusicOn", -1), 0);
    Click("Canvas/PopUps/PopUpShop/AnimationHolder/Body/Close");
    runner.StepSeconds(1.2);

    Click("Canvas/Play");
    runner.StepSeconds(2.0);
    ASSERT_EQ(world.LastLoadedSceneName(), "PaintingScene");
    // Taken after the play button was pressed, so only the three presses that follow count: the
    // mode, the options and the close button. The stroke between them must add none.
    const int clicksBefore = click->PlayCount();
    Click("Canvas/PopUps/PopUpSettings/AnimationHolder/ButtonMusic");
    runner.StepSeconds(1.5);
    stroke(300.0f);
    // The same music mode as on the first visit, yet silent: the grown-up's switch wins over the
    // mode chosen on the painting screen.
    EXPECT_FALSE(music->IsPlaying()) << "the grown-up switched the music off";
    endStroke();
    Click("Canvas/ButtonOptions");
    runner.StepSeconds(1.5);
    Click("Canvas/PopUps/PopUpOptions/AnimationHolder/ButtonClose");
    runner.StepSeconds(1.5);
    EXPECT_EQ(click->PlayCount(), clicksBefore + 3) << "the mode, options and close each click";
    PressBack();
    runner.StepFrames(2);
    EXPECT_EQ(world.LastLoadedSceneName(), "HomeScene");
    PressBack();
    EXPECT_TRUE(world.QuitRequested());
}

}  // namespace

namespace {

// The stamp tool blocks input for a moment after its press and opens the stamp picker: the end of
// that short block must not let touches into the picker while it is still growing.
TEST_F(FrameFlowTest, APopupStillOpeningKeepsInputBlockedWhenAPressBlockEnds) {
    ASSERT_NO_FATAL_FAILURE(PlayToThePaintingScreen());
    // Closes the popup of the opening, so that the blocking seen below can come only from the
    // stamp tool and its picker.
    PressBack();  // the sound-mode popup
    ASSERT_FALSE(InputBlocked());
    At("Canvas/ToolTray")->GetComponent<painting::tools::ToolTray>()->SelectTool("stamp");
    // At 0.33 seconds the picker must still be growing and input blocked; at 0.33 + 0.2 = 0.53 it
    // must be full size and input free. A change to the length of the block or of the animation
    // has to be matched here.
    runner.StepSeconds(0.33);  // past the press's block, the picker part-way open
    ASSERT_TRUE(Showing("PopUpStamps"));
    EXPECT_NE(At("Canvas/PopUps/PopUpStamps/AnimationHolder")->localScale.x, 1.0f);
    EXPECT_TRUE(InputBlocked());
    runner.StepSeconds(0.2);
    EXPECT_FLOAT_EQ(At("Canvas/PopUps/PopUpStamps/AnimationHolder")->localScale.x, 1.0f);
    EXPECT_FALSE(InputBlocked());
}

}  // namespace

namespace {

// The paper picker sits on a canvas of its own, above "Canvas": its own blocker keeps its buttons
// from answering while it grows.
TEST_F(FrameFlowTest, ThePaperPickerAnswersOnlyOnceItIsOpen) {
    StartTheGame();
    runner.StepSeconds(2.0);
    // Shown directly on the picker's own component. InputBlocked can't tell anything about this
    // canvas, so the test asks which widget lies under the close button instead.
    At("PagePicker")->GetComponent<painting::tools::PagePicker>()->Show();
    const auto* events = world.FindComponent<engine::WidgetEventSystem>();
    // True when the close button itself is the first widget found at its centre. The corners are
    // read anew at each call because the button moves and grows with the popup.
    const auto closeAnswers = [&] {
        const auto c = At("PagePicker/PopUpPages/AnimationHolder/Close")
                           ->GetComponent<engine::WidgetRect>()
                           ->GetWorldCorners();
        const auto under = events->WidgetsUnder({(c[0].x + c[2].x) / 2, (c[0].y + c[2].y) / 2});
        return !under.empty() && under.front() == At("PagePicker/PopUpPages/AnimationHolder/Close");
    };
    runner.StepSeconds(0.2);
    EXPECT_FALSE(closeAnswers()) << "part-way open";
    // 0.7 seconds after the start of the opening in all. The same question now gets the other
    // answer, which also shows that the first result came from the opening and not from a wrong
    // position.
    runner.StepSeconds(0.5);
    EXPECT_TRUE(closeAnswers()) << "open";
}

}  // namespace
