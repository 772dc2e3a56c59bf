/*
 * Tests how the menu manager opens and closes popups and what this does to the input block, the
 * name of the active popup and the back button's stack. Showing a popup pushes a closing entry and
 * blocks input until its opening animation ends; closing removes the entry and blocks again until
 * the popup is hidden. The tests call MenuOpened and MenuClosed by hand to mark the ends of those
 * animations. The later tests cover messages, scene loads, sounds and the rate prompt, which is
 * decided once, on the first home visit.
 */
#include "frame/menu_manager.hpp"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "engine/audio/headless_sound_source.hpp"
#include "frame/menu.hpp"
#include "frame_fixture.hpp"
#include "sound/sound_manager.hpp"

namespace {

using fp::test::FrameTest;
using frame::Menu;
using frame::MenuManager;

// Both scene builders replace `screen`, so popups must be looked up again after each load;
// pointers from an earlier screen are stale.
class MenuManagerTest : public FrameTest {
  protected:
    MenuManagerTest() {
        world.RegisterScene("HomeScene", [this](engine::World& w) {
            screen = BuildScreen(w, {"PopUpRate", "PopUpShop", "PopUpSettings", "PopUpMessage"});
            AddMessageTexts(w, *screen.popUps->FindChild("PopUpMessage"));
            ++homeBuilds;
        });
        world.RegisterScene("PaintingScene", [this](engine::World& w) {
            screen = BuildScreen(w, {"PopUpSettings", "PopUpOptions"}, "PaintingScene");
        });
    }

    engine::SceneObject* PopUp(const std::string& name) const {
        return screen.popUps->FindChild(name);
    }
    // Runs no frame, so a test can still change things before the manager's start hook. Most tests
    // call runner.Step() next to let that hook run.
    void LoadHome() {
        ASSERT_TRUE(world.LoadScene("HomeScene"));
        // As the back button's manager seeds it on a load.
        frame::EscapeButtonManager::EscapeButonFunctionStack.Clear();
        frame::EscapeButtonManager::AddEscapeButonFunction("ExitGame");
    }

    Screen screen;
    // Counts the runs of the home screen's builder, which shows whether a failed load rebuilt the
    // scene.
    int homeBuilds = 0;
};

TEST_F(MenuManagerTest, ShowingAPopupActivatesItBlocksInputAndPushesItsClosingEntry) {
    LoadHome();
    runner.Step();
    engine::SceneObject* shop = PopUp("PopUpShop");
    screen.manager->ShowPopUpMenu(shop);
    EXPECT_TRUE(shop->ActiveSelf());
    // The block is set by the call itself, without a frame in between, so a second tap cannot land
    // during the animation.
    EXPECT_TRUE(screen.blockAll->blocksRaycasts) << "blocked while the open animation runs";
    EXPECT_EQ(MenuManager::activeMenu, "PopUpShop");
    EXPECT_TRUE(MenuManager::bPopUpVisible);
    EXPECT_EQ(Stack(), (std::vector<std::string>{"ExitGame", "ClosePopUpMenuEsc*PopUpShop"}));
    // Marks the end of the opening animation, which is what gives input back.
    shop->GetComponent<Menu>()->MenuOpened();
    EXPECT_FALSE(screen.blockAll->blocksRaycasts);

    screen.manager->ClosePopUpMenu(shop);
    EXPECT_TRUE(screen.blockAll->blocksRaycasts) << "blocked while the close animation runs";
    // The popup must stay active while it closes, or its closing animation could not be seen. The
    // name, the flag and the stack entry are already cleared at this point; only MenuClosed()
    // hides the object.
    EXPECT_TRUE(shop->ActiveSelf());
    EXPECT_EQ(MenuManager::activeMenu, "");
    EXPECT_FALSE(MenuManager::bPopUpVisible);
    EXPECT_EQ(Stack(), std::vector<std::string>{"ExitGame"});
    shop->GetComponent<Menu>()->MenuClosed();
    EXPECT_FALSE(shop->ActiveSelf());
    EXPECT_FALSE(screen.blockAll->blocksRaycasts);
}

// A popup pops only the entry it pushed, wherever that sits: closing one never takes the
// screen's base entry or another popup's.
TEST_F(MenuManagerTest, ClosingAPopupRemovesOnlyItsOwnEntry) {
    struct Case {
        const char* name;
        std::vector<const char*> shown;
        const char* closed;
        std::vector<std::string> after;
    };
    // In each case the listed popups are shown in order, then one is closed and the whole stack is
    // compared. Closing PopUpShop beneath PopUpMessage, for instance, takes an entry from the
    // middle and leaves the base entry and the message's. Closing one never shown leaves the stack
    // as it was, and one shown twice leaves no second entry behind.
    const std::vector<Case> cases{
        {"the sound-mode popup", {"PopUpSettings"}, "PopUpSettings", {"ExitGame"}},
        {"one beneath another",
         {"PopUpShop", "PopUpMessage"},
         "PopUpShop",
         {"ExitGame", "ClosePopUpMenuEsc*PopUpMessage"}},
        {"the top one",
         {"PopUpShop", "PopUpMessage"},
         "PopUpMessage",
         {"ExitGame", "ClosePopUpMenuEsc*PopUpShop"}},
        {"one never shown",
         {"PopUpShop"},
         "PopUpMessage",
         {"ExitGame", "ClosePopUpMenuEsc*PopUpShop"}},
        {"one shown twice", {"PopUpShop", "PopUpShop"}, "PopUpShop", {"ExitGame"}},
    };
    for (const Case& c : cases) {
        // Each case loads the screen again, which gives it hidden popups and a stack holding only
        // the base entry.
        LoadHome();
        runner.Step();
        for (const char* popup : c.shown) {
            screen.manager->ShowPopUpMenu(PopUp(popup));
        }
        screen.manager->ClosePopUpMenu(PopUp(c.closed));
        EXPECT_EQ(Stack(), c.after) << c.name;
    }
}

TEST_F(MenuManagerTest, ClosingAnotherPopupKeepsTheActiveName) {
    LoadHome();
    runner.Step();
    screen.manager->ShowPopUpMenu(PopUp("PopUpShop"));
    screen.manager->ShowPopUpMenu(PopUp("PopUpMessage"));
    // The shop is closed while the message is the active popup, so the name must stay; it is
    // emptied only when the popup it names is closed.
    screen.manager->ClosePopUpMenu(PopUp("PopUpShop"));
    EXPECT_EQ(MenuManager::activeMenu, "PopUpMessage");
}

TEST_F(MenuManagerTest, ClosingByNameIgnoresUnknownNamesAndDropsTheEntryOfAClosedPopup) {
    LoadHome();
    runner.StepSeconds(2.0);  // past the first visit's own block
    screen.manager->ClosePopUpMenuEsc("NoSuchPopUp");
    EXPECT_EQ(Stack(), std::vector<std::string>{"ExitGame"});
    // The entry is added by hand for a popup that is not open. Closing by name must still drop it,
    // or the back button would spend a press on a popup nobody sees.
    frame::EscapeButtonManager::AddEscapeButonFunction("ClosePopUpMenuEsc", "PopUpShop");
    screen.manager->ClosePopUpMenuEsc("PopUpShop");  // exists but hidden
    EXPECT_EQ(Stack(), std::vector<std::string>{"ExitGame"});
    // Blocking input here would leave it blocked, since a hidden popup plays no animation whose
    // end could lift the block.
    EXPECT_FALSE(screen.blockAll->blocksRaycasts) << "no close animation to wait for";
}

TEST_F(MenuManagerTest, HidePopUpClosesAFrameLaterWithoutTouchingTheStack) {
    LoadHome();
    runner.Step();
    engine::SceneObject* shop = PopUp("PopUpShop");
    screen.manager->ShowPopUpMenu(shop);
    shop->GetComponent<Menu>()->MenuOpened();
    // HidePopUp is a routine: starting it changes nothing yet, and the close happens in the next
    // frame. Unlike ClosePopUpMenu, it leaves the active name and both stack entries in place.
    screen.manager->StartRoutine(screen.manager->HidePopUp(shop));
    EXPECT_FALSE(screen.blockAll->blocksRaycasts);
    runner.Step();
    EXPECT_TRUE(screen.blockAll->blocksRaycasts) << "CloseMenu ran";
    EXPECT_EQ(MenuManager::activeMenu, "PopUpShop");
    EXPECT_EQ(Stack().size(), 2u);
}

// The title call only stores its text, and the message call fills in the body and shows the popup,
// so the order matters. ShowPopUpDialog sets both in one call and replaces the earlier texts.
TEST_F(MenuManagerTest, TheMessagePopupShowsTitleAndTextSetOneAfterTheOther) {
    LoadHome();
    runner.Step();
    screen.manager->ShowPopUpMessageTitleText("Sorry");
    engine::SceneObject* message = PopUp("PopUpMessage");
    EXPECT_FALSE(message->ActiveSelf()) << "the title alone shows nothing";
    screen.manager->ShowPopUpMessageCustomMessageText("Video is currently unavailable");
    EXPECT_TRUE(message->ActiveSelf());
    const auto text = [&](const char* path) {
        return message->FindChild(path)->GetComponent<engine::Text>()->text;
    };
    EXPECT_EQ(text("AnimationHolder/Body/HeaderHolder/TextHeader"), "Sorry");
    EXPECT_EQ(text("AnimationHolder/Body/ContentHolder/TextBG/TextMessage"),
              "Video is currently unavailable");
    EXPECT_EQ(Stack().back(), "ClosePopUpMenuEsc*PopUpMessage");

    screen.manager->ShowPopUpDialog("Hello", "There");
    EXPECT_EQ(text("AnimationHolder/Body/HeaderHolder/TextHeader"), "Hello");
    EXPECT_EQ(text("AnimationHolder/Body/ContentHolder/TextBG/TextMessage"), "There");
}

TEST_F(MenuManagerTest, LoadSceneByNameLogsWhatWentWrongAndKeepsTheScene) {
    LoadHome();
    runner.Step();
    // An empty name and an unknown one are logged with different messages. Neither load may
    // replace the scene, which is why the build count must still be 1 before the valid load.
    screen.manager->LoadScene("");
    EXPECT_TRUE(log.Contains(engine::LogLevel::Info, "Can't load scene: Level name to set"));
    screen.manager->LoadScene("Nowhere");
    EXPECT_TRUE(log.Contains(engine::LogLevel::Info, "Can't load scene: Scene 'Nowhere'"));
    screen.manager->LoadSceneAsync("Nowhere");
    EXPECT_EQ(world.LastLoadedSceneName(), "HomeScene");
    EXPECT_EQ(homeBuilds, 1);
    screen.manager->LoadScene("PaintingScene");
    EXPECT_EQ(world.LastLoadedSceneName(), "PaintingScene");
}

TEST_F(MenuManagerTest, TheStartHookDisablesTheListedObjectsAndEmptiesTheActiveName) {
    LoadHome();
    // Set between the load and the first frame, so it is the start hook that has to empty the
    // name.
    MenuManager::activeMenu = "PopUpShop";
    engine::SceneObject& hint = world.CreateObject("Hint", screen.canvas);
    // The null entry shows that the hook skips objects that are missing from the list and goes on.
    screen.manager->disabledObjects = {&hint, nullptr};
    runner.Step();
    EXPECT_FALSE(hint.ActiveSelf());
    EXPECT_EQ(MenuManager::activeMenu, "");
    EXPECT_EQ(screen.manager->ratePopUp.Get(), PopUp("PopUpRate"));
}

TEST_F(MenuManagerTest, ThePopupSoundsPlayThroughTheSoundManager) {
    engine::SceneObject& soundObject = world.CreateObject("SoundManager");
    // The sounds are created before the home screen is loaded. Without this mark the scene change
    // would remove them, and the pointers held below would dangle.
    world.MarkSurvivesSceneChange(soundObject);
    auto& show =
        world.CreateObject("PopUpShow", &soundObject).AddComponent<engine::HeadlessSoundSource>();
    show.SetClip(engine::MakeAudioClip("show", 0.3));
    auto& hide =
        world.CreateObject("PopUpHide", &soundObject).AddComponent<engine::HeadlessSoundSource>();
    hide.SetClip(engine::MakeAudioClip("hide", 0.3));
    auto& sounds = soundObject.AddComponent<sound::SoundManager>();
    sounds.PopUpShow = &show;
    sounds.PopUpHide = &hide;
    LoadHome();
    runner.Step();
    screen.manager->ShowPopUpMenu(PopUp("PopUpShop"));
    // The opening sound has to start within a tenth of a second, while the closing one is delayed.
    // After 0.3 s it has not played yet, and after 0.5 s in total it has played once.
    runner.StepSeconds(0.1);
    EXPECT_EQ(show.PlayCount(), 1);
    screen.manager->ClosePopUpMenu(PopUp("PopUpShop"));
    runner.StepSeconds(0.3);
    EXPECT_EQ(hide.PlayCount(), 0) << "the close sound waits 0.4 s";
    runner.StepSeconds(0.2);
    EXPECT_EQ(hide.PlayCount(), 1);
}

// --- the first home visit and the rate prompt -------------------------------------------------

struct FirstVisit {
    const char* name;
    std::optional<int> storedStarts;
    std::optional<int> storedRated;
    bool shown;
};

// Combines the menu fixture with a parameter, so each case gets its own world, settings and first
// visit.
class RatePromptDecision : public MenuManagerTest,
                           public ::testing::WithParamInterface<FirstVisit> {};

// The prompt needs at least six counted starts and no earlier rating. With 6 stored it is shown,
// the counter goes back to 0 and is saved once; with 5 stored nothing is shown, the counter stays
// at 5 and nothing is written.
TEST_P(RatePromptDecision, OnTheFirstHomeVisit) {
    const FirstVisit& c = GetParam();
    if (c.storedStarts) {
        settings->SetInt("appStartedNumber", *c.storedStarts);
    }
    if (c.storedRated) {
        settings->SetInt("alreadyRated", *c.storedRated);
    }
    settings->Save();
    // The test's own Save() already counts, so the result is compared with this number and not
    // with zero.
    const int savesBefore = settings->SaveCount();
    LoadHome();
    runner.Step();
    EXPECT_TRUE(screen.blockAll->blocksRaycasts) << "the first visit blocks input at once";
    // The decision comes about half a second into the visit. The flag, the counters and the log
    // line can only be checked after that.
    runner.StepSeconds(0.55);
    EXPECT_FALSE(MenuManager::bFirstLoadMainScene);
    EXPECT_EQ(frame::Rate::appStartedNumber, c.shown ? 0 : c.storedStarts.value_or(0));
    EXPECT_EQ(frame::Rate::alreadyRated, c.storedRated.value_or(0));
    // The log shows the count as it was read, before any reset: the sixth start logs 6 although
    // the counter is 0 afterwards.
    EXPECT_TRUE(log.Contains(engine::LogLevel::Info,
                             "appStartedNumber " + std::to_string(c.storedStarts.value_or(0))));
    EXPECT_EQ(PopUp("PopUpRate")->ActiveSelf(), c.shown);
    if (c.shown) {
        EXPECT_EQ(settings->SavedValues().GetInt("appStartedNumber", -1), 0);
        EXPECT_EQ(settings->SaveCount(), savesBefore + 1);
        EXPECT_EQ(Stack().back(), "ClosePopUpMenuEsc*PopUpRate");
    } else {
        EXPECT_EQ(settings->SaveCount(), savesBefore);
        EXPECT_FALSE(settings->HasUnsavedChanges());
    }
    // 0.55 s and 1.15 s make 1.7 s, just past the 1.6 s after which the first visit gives input
    // back.
    runner.StepSeconds(1.15);
    EXPECT_FALSE(screen.blockAll->blocksRaycasts) << "input comes back 1.6 s in";
}

// The cases 5 and 6 sit on both sides of the limit, and 40 shows that it is a minimum and not an
// exact match. A stored rating of 0 counts like a missing one, while 1 suppresses the prompt.
INSTANTIATE_TEST_SUITE_P(StartCounts, RatePromptDecision,
                         ::testing::Values(FirstVisit{"NeverStarted", std::nullopt, std::nullopt,
                                                      false},
                                           FirstVisit{"FifthStart", 5, std::nullopt, false},
                                           FirstVisit{"SixthStart", 6, std::nullopt, true},
                                           FirstVisit{"SixthStartNotRatedYet", 6, 0, true},
                                           FirstVisit{"ManyStarts", 40, std::nullopt, true},
                                           FirstVisit{"SixthStartAlreadyRated", 6, 1, false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(MenuManagerTest, ASecondHomeVisitNeverReadsTheCounters) {
    LoadHome();
    // Lets the first visit finish its decision, which clears the first-load flag. The 9 stored
    // afterwards would be enough for the prompt, so only that flag keeps it away.
    runner.StepSeconds(2.0);
    settings->SetInt("appStartedNumber", 9);
    // The first visit logged the counter too, so the log has to be emptied for the check below to
    // mean the second visit.
    log.Clear();
    LoadHome();
    runner.StepSeconds(2.0);
    EXPECT_FALSE(log.Contains(engine::LogLevel::Info, "appStartedNumber"));
    EXPECT_FALSE(PopUp("PopUpRate")->ActiveSelf());
    EXPECT_EQ(frame::Rate::appStartedNumber, 0);
}

TEST_F(MenuManagerTest, OtherScreensNeverDecide) {
    settings->SetInt("appStartedNumber", 9);
    ASSERT_TRUE(world.LoadScene("PaintingScene"));
    runner.StepSeconds(2.0);
    // The flag is still set, so visiting another screen first does not use up the decision that
    // belongs to the home screen.
    EXPECT_TRUE(MenuManager::bFirstLoadMainScene);
    EXPECT_FALSE(screen.manager->ratePopUp);
}

}  // namespace
