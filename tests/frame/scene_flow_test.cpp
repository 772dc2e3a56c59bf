/*
 * Follows the game from the intro through the splash screen to the home screen and on to painting
 * or exit. The splash screen counts the start in the settings and fills its bar while the home
 * screen loads in the background; the home screen then uses that count for the rate prompt. Both
 * screens read and write static advert flags, which the fixture sets before each test and resets
 * afterwards. Most tests load one scene, step frames and check what the scene left behind.
 */
#include <gtest/gtest.h>

#include <vector>

#include "engine/ui/image.hpp"
#include "frame/block_clicks.hpp"
#include "frame/grown_ups_check.hpp"
#include "frame/home_scene.hpp"
#include "frame/intro_loading.hpp"
#include "frame/splash_scene.hpp"
#include "frame_fixture.hpp"
#include "host/ads_manager.hpp"
#include "host/global_variables.hpp"

namespace {

using fp::test::FrameTest;
using frame::HomeScene;
using frame::SplashScene;

// The scene builders store pointers to the parts of the scene they build. `bar` and `splash` are
// usable only while the splash screen is loaded, `home` and `screen` only on the home screen.
class SceneFlowTest : public FrameTest {
  protected:
    SceneFlowTest() {
        // These flags start with the opposite of what the home screen should leave, so a reset
        // that never ran shows up as a failure.
        host::AdsManager::bVideoRewardReady = true;
        host::AdsManager::bPlayVideoReward = true;
        host::AdsManager::startInterstitialShown = false;
        host::GlobalVariables::removeAdsOwned = false;
        world.RegisterScene("Intro", [](engine::World& w) {
            w.CreateObject("Intro").AddComponent<frame::IntroLoading>();
        });
        world.RegisterScene("Splash", [this](engine::World& w) {
            engine::SceneObject& bar = w.CreateObject("ProgressBar");
            this->bar = &bar.AddComponent<engine::Image>();
            this->bar->SetFillAmount(0.0f);
            splash = &w.CreateObject("Splash").AddComponent<SplashScene>();
        });
        world.RegisterScene("HomeScene", [this](engine::World& w) {
            screen = BuildScreen(w, {"PopUpShop", "PopUpRate"});
            home = &screen.camera->AddComponent<HomeScene>();
            // The references are filled in while the scene is built, so they are in place before
            // the first frame runs.
            home->menuManager = screen.manager;
            home->PopUpShop = screen.popUps->FindChild("PopUpShop");
            screen.canvas->AddComponent<frame::BlockClicks>();
        });
        // An empty scene is enough, since the tests only check that it was loaded.
        world.RegisterScene("PaintingScene", [](engine::World&) {});
    }
    ~SceneFlowTest() override {
        host::AdsManager::bVideoRewardReady = false;
        host::AdsManager::bPlayVideoReward = false;
        host::AdsManager::startInterstitialShown = false;
    }

    // The bar's fill at every frame until the home screen is there.
    std::vector<float> FillsUntilHome() {
        std::vector<float> fills;
        // The limit of 600 frames ends the loop if the home screen never comes.
        for (int frame = 0; frame < 600 && world.LastLoadedSceneName() == "Splash"; ++frame) {
            runner.Step();
            // The scene is checked again after the step, because that step may have loaded the
            // home screen and destroyed the bar along with the splash screen.
            if (world.LastLoadedSceneName() == "Splash" &&
                (fills.empty() || fills.back() != bar->FillAmount())) {
                fills.push_back(bar->FillAmount());
            }
        }
        return fills;
    }

    engine::Image* bar = nullptr;
    SplashScene* splash = nullptr;
    HomeScene* home = nullptr;
    Screen screen;
};

TEST_F(SceneFlowTest, TheIntroLoadsTheSplashScreen) {
    ASSERT_TRUE(world.LoadScene("Intro"));
    world.FindObject("Intro")->GetComponent<frame::IntroLoading>()->LoadSpashScreen();
    EXPECT_EQ(world.LastLoadedSceneName(), "Splash");
}

TEST_F(SceneFlowTest, TheFirstStartEverIsCountedAsOneAndLeftForTheSaveAtExit) {
    ASSERT_TRUE(world.LoadScene("Splash"));
    runner.Step();
    EXPECT_EQ(splash->appStartedNumber, 1);
    EXPECT_EQ(settings->GetInt("appStartedNumber", -1), 1);
    // The new count is set in the settings but not yet written. Shutdown() does the saving, so the
    // saved value is read only after it.
    EXPECT_EQ(settings->SaveCount(), 0);
    world.Shutdown();
    EXPECT_EQ(settings->SavedValues().GetInt("appStartedNumber", -1), 1);
}

TEST_F(SceneFlowTest, TheSixthStartShowsTheRatePromptOnTheFirstHomeVisit) {
    // The splash screen adds this start to the stored 5, which makes the 6 that the prompt needs.
    // Showing it puts the saved counter back to 0.
    settings->SetInt("appStartedNumber", 5);
    ASSERT_TRUE(world.LoadScene("Splash"));
    FillsUntilHome();
    ASSERT_EQ(world.LastLoadedSceneName(), "HomeScene");
    runner.StepSeconds(0.6);
    EXPECT_TRUE(screen.popUps->FindChild("PopUpRate")->ActiveSelf());
    EXPECT_EQ(settings->SavedValues().GetInt("appStartedNumber", -1), 0);
}

TEST_F(SceneFlowTest, TheBarRunsTenStepsToOneHalfThenFollowsTheLoadWithoutFallingBack) {
    world.backgroundLoadFrames = 20;  // progress 0.05, 0.1, ... in steps of one frame
    ASSERT_TRUE(world.LoadScene("Splash"));
    const std::vector<float> fills = FillsUntilHome();
    // Stops the test before the loop below reads ten entries that may not exist.
    ASSERT_GE(fills.size(), 10u);
    float expected = 0.0f;
    for (int i = 0; i < 10; ++i) {
        // Added up step by step in 32 bits, as the bar does, so both gather the same rounding.
        expected += 0.05f;
        EXPECT_FLOAT_EQ(fills[static_cast<std::size_t>(i)], expected) << "step " << i;
    }
    for (std::size_t i = 10; i < fills.size(); ++i) {
        // From the eleventh value on the bar shows the real load. Its progress starts at 0.05 and
        // must not be drawn while it is below the half already reached.
        EXPECT_GT(fills[i], 0.49f) << "never below the simulated half";
        // The simulated steps end a hair above one half (32-bit sums of 0.05); the load's own
        // one half may sit that hair below.
        EXPECT_GE(fills[i], fills[i - 1] - 1e-6f) << "never falls back";
    }
    EXPECT_EQ(world.LastLoadedSceneName(), "HomeScene");
}

TEST_F(SceneFlowTest, TheHomeScreenResetsTheAdvertFlagsAndTakesOneFingerAtATime) {
    ASSERT_TRUE(world.LoadScene("HomeScene"));
    EXPECT_FALSE(host::AdsManager::bVideoRewardReady);
    EXPECT_FALSE(host::AdsManager::bPlayVideoReward);
    EXPECT_TRUE(host::AdsManager::startInterstitialShown);
    EXPECT_FALSE(world.GetInput().MultiTouchEnabled());
    EXPECT_EQ(HomeScene::Instance.Get(), home);
}

TEST_F(SceneFlowTest, WithAdvertsRemovedTheStartInterstitialIsNotMarked) {
    host::GlobalVariables::removeAdsOwned = true;
    ASSERT_TRUE(world.LoadScene("HomeScene"));
    // Put back before the check, so the static flag does not leak into later tests. The home
    // screen has already read it during the load.
    host::GlobalVariables::removeAdsOwned = false;
    EXPECT_FALSE(host::AdsManager::startInterstitialShown);
}

TEST_F(SceneFlowTest, EveryHomeVisitBlocksInputForASecond) {
    // Two visits are needed because the first has a longer block of its own, 1.6 s. The second
    // shows that the shorter block comes back on each visit.
    for (int visit = 0; visit < 2; ++visit) {
        ASSERT_TRUE(world.LoadScene("HomeScene"));
        runner.Step();
        EXPECT_TRUE(screen.blockAll->blocksRaycasts) << "visit " << visit;
        runner.StepSeconds(1.7);  // past the first visit's own 1.6 s too
        EXPECT_FALSE(screen.blockAll->blocksRaycasts) << "visit " << visit;
    }
}

TEST_F(SceneFlowTest, PlayLoadsThePaintingScreen) {
    ASSERT_TRUE(world.LoadScene("HomeScene"));
    runner.Step();
    // The scene name is checked without a frame in between, so the click has to load the scene at
    // once.
    home->btnPlayClick();
    EXPECT_EQ(world.LastLoadedSceneName(), "PaintingScene");
}

TEST_F(SceneFlowTest, TheGrownUpsCornerOpensOnlyAfterTheCheckAndClosesThroughThePopupManager) {
    ASSERT_TRUE(world.LoadScene("HomeScene"));
    frame::EscapeButtonManager::AddEscapeButonFunction("ExitGame");
    // Lets the blocks of the first visit run out, so the block seen at the end comes from opening
    // the shop.
    runner.StepSeconds(2.0);
    engine::SceneObject* shop = screen.popUps->FindChild("PopUpShop");
    home->ButtonShopClicked();
    EXPECT_FALSE(shop->ActiveSelf()) << "no check on this screen: the corner stays closed";
    EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, "grown-ups' corner stays closed"));

    engine::SceneObject& checkObject = world.CreateObject("PopUpGrownUps", screen.popUps);
    checkObject.AddComponent<frame::Menu>();
    auto& check = checkObject.AddComponent<frame::GrownUpsCheck>();
    // With a single ring the target can only be that ring. The check is added after the first
    // click, so the same screen shows both the refusal and the normal way in.
    check.rings = {&world.CreateObject("Ring", &checkObject)};
    // The popup starts hidden, and asking has to bring it up.
    checkObject.SetActive(false);
    home->ButtonShopClicked();
    EXPECT_FALSE(shop->ActiveSelf());
    ASSERT_TRUE(check.IsAsking());
    check.RingPressed(check.TargetRing());
    // The hold takes two seconds. Passing the check opens the shop through the popup manager,
    // which is why a closing entry is on the stack and input is blocked.
    runner.StepSeconds(2.1);
    EXPECT_TRUE(shop->ActiveSelf());
    EXPECT_EQ(Stack().back(), "ClosePopUpMenuEsc*PopUpShop");
    EXPECT_TRUE(screen.blockAll->blocksRaycasts);
    home->ButtonCloseShopClicked();
    EXPECT_EQ(Stack(), std::vector<std::string>{"ExitGame"});
}

TEST_F(SceneFlowTest, ExitGameEndsTheApplication) {
    ASSERT_TRUE(world.LoadScene("HomeScene"));
    // Only a request is recorded, so the test world keeps running and the flag can be read.
    home->ExitGame();
    EXPECT_TRUE(world.QuitRequested());
}

}  // namespace
