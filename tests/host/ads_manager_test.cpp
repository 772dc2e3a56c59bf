/*
 * Drives the AdsManager facade against no provider, the desktop provider and a scripted one, and
 * checks what comes out: log lines, popup texts, provider calls and static flags. Requests go in
 * through the facade, while SDK events are fired at the listener it registers with the provider. A
 * recorder on an object named "Canvas" collects the popup texts. The flags are static and outlive
 * a world, so the fixture sets them before each test. The last two tests use the same fixture for
 * the level draw, application id and store link of GlobalVariables.
 */
#include "host/ads_manager.hpp"

#include <gtest/gtest.h>

#include "host/desktop_ads_provider.hpp"
#include "host/game_links.hpp"
#include "host/global_variables.hpp"
#include "host/scripted_ads_provider.hpp"
#include "support/world_fixture.hpp"

namespace {

using host::AdsManager;

// Stands in for the popup manager on "Canvas": records the message popup's texts.
class MessagePopupRecorder : public engine::Component {
  public:
    // Makes the two methods callable by operation name, so these strings must match the names the
    // caller uses. The table is static because it is returned by reference; it is built on the
    // first call and shared by later ones.
    const engine::OperationTable& Operations() const override {
        static const auto table =
            engine::Operations<MessagePopupRecorder>()
                .Add("ShowPopUpMessageTitleText", &MessagePopupRecorder::Title)
                .Add("ShowPopUpMessageCustomMessageText", &MessagePopupRecorder::Message)
                .Build();
        return table;
    }
    // The prefix records which operation was called, and the single list keeps the order of the
    // calls.
    void Title(const std::string& text) { shown.push_back("title:" + text); }
    void Message(const std::string& text) { shown.push_back("message:" + text); }
    std::vector<std::string> shown;
};

class AdsManagerTest : public fp::test::WorldTest {
  protected:
    // Runs after the member initialisers, so `ads` already exists and its unit ids can be filled
    // in. The ids are distinct, which lets a test tell which one reached the provider.
    AdsManagerTest() {
        AdsManager::bVideoRewardReady = AdsManager::bPlayVideoReward = false;
        AdsManager::startInterstitialShown = AdsManager::unlockingInProgress = false;
        AdsManager::rewardPlayer = false;
        ads.videoAdMobId = "video-unit";
        ads.interstitalAdMobId = "interstitial-unit";
        ads.videoAdsGameId = "game-7";
    }
    // Some tests end with an unlock still in progress, such as the one that only shows a ready
    // video; clearing the flags keeps that from later tests in the process.
    ~AdsManagerTest() override {
        AdsManager::unlockingInProgress = AdsManager::rewardPlayer = false;
    }

    // Compared with the recorder's whole list, so a second popup, a missing text or the message
    // before the title fails too.
    const std::vector<std::string> kSorry = {
        "title:Sorry", "message:Video is currently unavailable, please try again later"};

    // The world owns both components and these are only references: once a test destroys the
    // object and steps, the reference must not be used again.
    MessagePopupRecorder& popups =
        world.CreateObject("Canvas").AddComponent<MessagePopupRecorder>();
    AdsManager& ads = world.CreateObject("Ads").AddComponent<AdsManager>();
};

// The object was created as "Ads", so the name checked here was given by the component itself. The
// lookup is expected to be null one step after Destroy; nothing is claimed about the time in
// between.
TEST_F(AdsManagerTest, TheFacadeNamesItsObjectAndIsFoundOnceCached) {
    EXPECT_EQ(ads.Object().Name(), "AdsManager");
    EXPECT_EQ(AdsManager::Instance(world), &ads);
    world.Destroy(ads.Object());
    runner.Step();
    EXPECT_EQ(AdsManager::Instance(world), nullptr);
}

// A missing provider is silent, unlike a provider without a video, which brings up the sorry
// message in the next test.
TEST_F(AdsManagerTest, WithoutProviderRequestsDoNothingAndNoVideoIsAvailable) {
    ads.ShowVideoReward();
    ads.ShowInterstitial();
    ads.InitializeAds();
    EXPECT_TRUE(popups.shown.empty());
    EXPECT_FALSE(ads.isVideoAvaiable());
    EXPECT_TRUE(log.Contains(engine::LogLevel::Info, "isVideoAvailable"));
}

TEST_F(AdsManagerTest, OnTheDesktopARewardedVideoIsNotReadyAndSaysSorry) {
    ads.ConnectProvider(std::make_shared<host::DesktopAdsProvider>());
    // Raised by hand so that the later false shows the failed request cleared it.
    AdsManager::unlockingInProgress = true;
    ads.ShowVideoReward();
    EXPECT_EQ(popups.shown, kSorry);
    EXPECT_FALSE(AdsManager::unlockingInProgress);
    EXPECT_TRUE(log.Contains(engine::LogLevel::Info, "VIDEO IS NOT READY"));
    EXPECT_TRUE(log.Contains(engine::LogLevel::Info,
                             "HandleRewardBasedVideoFailedToLoad event received with message: No "
                             "adverts on the desktop"));
    // An interstitial fails quietly.
    popups.shown.clear();
    ads.ShowInterstitial();
    EXPECT_TRUE(popups.shown.empty());
}

// Calls the failure path directly, with no provider connected. With the recorder gone, only the
// log can show the outcome.
TEST_F(AdsManagerTest, WithoutACanvasTheSorryMessageIsAWarning) {
    world.Destroy(popups.Object());
    runner.Step();
    ads.VideoRewardNotReady();
    EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, "Canvas"));
}

class ScriptedAdsTest : public AdsManagerTest {
  protected:
    // The sdk member is initialised before this body runs, and the base constructor has already
    // set the ids. The fixture keeps its own share of the provider, so it can still be inspected
    // after the facade is destroyed.
    ScriptedAdsTest() { ads.ConnectProvider(sdk); }
    // Valid only while the facade lives: Listener() is null once it has been destroyed.
    host::AdEventListener& events() { return *sdk->Listener(); }

    std::shared_ptr<host::ScriptedAdsProvider> sdk = std::make_shared<host::ScriptedAdsProvider>();
};

TEST_F(ScriptedAdsTest, EveryEventHandlerWritesItsLine) {
    host::AdObject* sender = sdk->rewardedVideo.get();
    struct Case {
        std::function<void()> fire;
        const char* line;
    };
    const Case cases[] = {
        {[&] { events().HandleOnAdLoaded(sender, {}); }, "HandleAdLoaded event received"},
        {[&] { events().HandleOnAdFailedToLoad(sender, {"no fill"}); },
         "HandleFailedToReceiveAd event received with message: no fill"},
        {[&] { events().HandleOnAdOpened(sender, {}); }, "HandleAdOpened event received"},
        {[&] { events().HandleOnAdClosed(sender, {}); }, "HandleAdClosed event received"},
        {[&] { events().HandleOnAdLeavingApplication(sender, {}); },
         "HandleAdLeftApplication event received"},
        {[&] { events().HandleRewardBasedVideoLoadedAdMob(sender, {}); },
         "HandleRewardBasedVideoLoaded event received"},
        {[&] { events().HandleRewardBasedVideoFailedToLoadAdMob(sender, {"timeout"}); },
         "HandleRewardBasedVideoFailedToLoad event received with message: timeout"},
        {[&] { events().HandleRewardBasedVideoOpenedAdMob(sender, {}); },
         "HandleRewardBasedVideoOpened event received"},
        {[&] { events().HandleRewardBasedVideoStartedAdMob(sender, {}); },
         "HandleRewardBasedVideoStarted event received"},
        {[&] { events().HandleRewardBasedVideoClosedAdMob(sender, {}); },
         "HandleRewardBasedVideoClosed event received"},
        {[&] {
             events().HandleRewardBasedVideoRewardedAdMob(sender, {"coins", 2.5});
         },
         "HandleRewardBasedVideoRewarded event received for 2.5 coins"},
        {[&] {
             // A whole amount is written without decimals, 10.0 as "10", while 2.5 above keeps its
             // fraction.
             events().HandleRewardBasedVideoRewardedAdMob(sender, {"coins", 10.0});
         },
         "HandleRewardBasedVideoRewarded event received for 10 coins"},
        {[&] { events().HandleRewardBasedVideoLeftApplicationAdMob(sender, {}); },
         "HandleRewardBasedVideoLeftApplication event received"},
    };
    for (const Case& c : cases) {
        // Cleared for each case so that entry 0 is this handler's own first line. Handlers may log
        // more after it, as the reward does with "REWARDED ".
        log.Clear();
        c.fire();
        ASSERT_FALSE(log.Entries().empty()) << c.line;
        EXPECT_EQ(log.Entries()[0], (engine::LogEntry{engine::LogLevel::Info, c.line}));
    }
}

TEST_F(ScriptedAdsTest, AClosedInterstitialLoadsTheNextAndAClosedVideoReloadsItsUnit) {
    events().HandleOnAdClosed(sdk->interstitial.get(), {});
    EXPECT_EQ(sdk->interstitial->loads, 1);
    EXPECT_EQ(sdk->interstitialUnit, "interstitial-unit");

    // Closing a video ends the unlock but is not a failure, so no popup may appear.
    AdsManager::unlockingInProgress = true;
    events().HandleRewardBasedVideoClosedAdMob(sdk->rewardedVideo.get(), {});
    EXPECT_EQ(sdk->rewardedVideo->loadedUnits, std::vector<std::string>{"video-unit"});
    EXPECT_FALSE(AdsManager::unlockingInProgress);
    EXPECT_TRUE(popups.shown.empty());
}

// rewardPlayer is false before and after the event, so the log line is what shows that the reward
// was handled.
TEST_F(ScriptedAdsTest, ARewardIsReportedThenClearedAtOnce) {
    AdsManager::unlockingInProgress = true;
    events().HandleRewardBasedVideoRewardedAdMob(sdk->rewardedVideo.get(), {"coins", 1.0});
    EXPECT_FALSE(AdsManager::rewardPlayer);
    EXPECT_FALSE(AdsManager::unlockingInProgress);
    EXPECT_TRUE(log.Contains(engine::LogLevel::Info, "REWARDED "));
}

TEST_F(ScriptedAdsTest, ShowResultsOfTheSecondSdk) {
    // Only the second SDK is ready, the rewarded video not being marked loaded, so the request
    // goes to its "rewardedVideo" placement. The unlock stays in progress until a result arrives.
    sdk->videoAdsReady = true;
    ads.ShowVideoReward();
    ASSERT_EQ(sdk->shownPlacements, std::vector<std::string>{"rewardedVideo"});
    EXPECT_TRUE(AdsManager::unlockingInProgress);
    sdk->FinishVideo(host::ShowResult::Finished);
    // VideoRewarded comes before the SDK is initialised again.
    const auto& entries = log.Entries();
    // Guards the index below: with fewer than two entries, size() - 2 would wrap round to a huge
    // number.
    ASSERT_GE(entries.size(), 2u);
    EXPECT_EQ(entries[entries.size() - 2].message,
              "Video completed - Offer a reward to the player");
    EXPECT_EQ(entries.back().message, "REWARDED ");
    EXPECT_EQ(sdk->initializedGameIds, std::vector<std::string>{"game-7"});
    EXPECT_FALSE(AdsManager::rewardPlayer);
    EXPECT_FALSE(AdsManager::unlockingInProgress);

    // Asks the second SDK directly, without the choice of provider that ShowVideoReward makes.
    ads.VideoAdsShowVideo();
    sdk->FinishVideo(host::ShowResult::Skipped);
    EXPECT_TRUE(
        log.Contains(engine::LogLevel::Warning, "Video was skipped - Do NOT reward the player"));
    EXPECT_FALSE(AdsManager::unlockingInProgress);
    EXPECT_TRUE(popups.shown.empty());

    // Of the three results only Failed brings up the message. The list was still empty after
    // Finished and Skipped, so it must now hold exactly one title and text.
    ads.VideoAdsShowVideo();
    sdk->FinishVideo(host::ShowResult::Failed);
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "Video failed to show"));
    EXPECT_EQ(popups.shown, kSorry);
}

// Failed is the result that would show a popup, and the canvas is still there, so an empty list
// means the late result was dropped.
TEST_F(ScriptedAdsTest, AResultThatArrivesAfterTheFacadeIsGoneIsDropped) {
    sdk->videoAdsReady = true;
    ads.ShowVideoReward();
    world.Destroy(ads.Object());
    runner.Step();
    sdk->FinishVideo(host::ShowResult::Failed);
    EXPECT_TRUE(popups.shown.empty());
    EXPECT_EQ(sdk->Listener(), nullptr);
}

TEST_F(ScriptedAdsTest, AReadyRewardedVideoIsShownAndMarksTheUnlock) {
    sdk->rewardedVideo->loaded = true;
    ads.ShowVideoReward();
    EXPECT_EQ(sdk->rewardedVideo->shows, 1);
    EXPECT_TRUE(AdsManager::unlockingInProgress);
    ads.IsVideoRewardAvailable();
    EXPECT_TRUE(log.Contains(engine::LogLevel::Info, "VIDEO IS READY"));
}

// Every creation draws the level anew, each of 0..18 (and nothing else) coming up: over 1000
// draws a level missing by chance is less likely than one in 10^20.
TEST_F(AdsManagerTest, GlobalVariablesDrawTheLevelAgainOnEachCreation) {
    // The level is static and is read straight after AddComponent, so the draw must happen during
    // creation. For one given level the chance of never appearing is (18/19)^1000, about 3 in
    // 10^24.
    std::set<int> levels;
    for (int i = 0; i < 1000; ++i) {
        auto& globals = world.CreateObject("Globals").AddComponent<host::GlobalVariables>();
        levels.insert(host::GlobalVariables::currentLvl);
        world.Destroy(globals.Object());
    }
    // Equality of the sets checks both directions: a missing level fails, and so does a stray -1
    // or 19.
    std::set<int> all;
    for (int level = 0; level <= 18; ++level) {
        all.insert(level);
    }
    EXPECT_EQ(levels, all);
}

// The component is created first because nothing else in this test sets the static id.
TEST_F(AdsManagerTest, TheApplicationIdAndTheStorePageComeFromTheBuild) {
    world.CreateObject("Globals").AddComponent<host::GlobalVariables>();
    EXPECT_EQ(host::GlobalVariables::applicationID, "org.fingerpaint.Fingerpaint");
    EXPECT_EQ(host::StorePageLink(),
              "https://play.google.com/store/apps/details?id=org.fingerpaint.Fingerpaint");
}

}  // namespace
