/*
 * Passes requests for adverts to a connected provider and turns the provider's answers into log
 * lines, flags and a popup. It serves two SDKs: the first works through ad objects and events, the
 * second through a single call with a result callback. A rewarded video is asked for in
 * ShowVideoReward, and its outcome comes back through a handler to VideoRewarded,
 * VideoRewardCanceled or VideoRewardNotReady. Before ConnectProvider supplies a provider, requests
 * and shows do nothing.
 */
#include "host/ads_manager.hpp"

#include <utility>

#include "engine/core/number_text.hpp"
#include "engine/core/scene_object.hpp"
#include "engine/core/world.hpp"

namespace host {

namespace {

// A double in its shortest decimal text that reads back the same ("10", "2.5").
std::string DecimalText(double value) {
    return engine::ShortestText(value);
}

}  // namespace

engine::Ref<AdsManager> AdsManager::instance;

// Keeps the last manager found and searches again when it is gone or belongs to another world.
// Returns null when this world has none, so callers must check.
AdsManager* AdsManager::Instance(engine::World& world) {
    AdsManager* cached = instance.Get();
    if (cached == nullptr || &cached->GetWorld() != &world) {
        instance = world.FindComponent<AdsManager>();
        cached = instance.Get();
    }
    return cached;
}

// The table is built on the first call and shared by all managers; it holds pointers to members,
// not the values of one object.
const engine::FieldTable& AdsManager::Fields() const {
    static const auto table =
        engine::Fields<AdsManager>()
            .Add("privacyPolicyLink", &AdsManager::privacyPolicyLink)
            .Add("adMobAppID", &AdsManager::adMobAppID)
            .Add("interstitalAdMobId", &AdsManager::interstitalAdMobId)
            .Add("videoAdMobId", &AdsManager::videoAdMobId)
            .Add("videoAdsGameId", &AdsManager::videoAdsGameId)
            .Add("videoAdsVideoPlacementId", &AdsManager::videoAdsVideoPlacementId)
            .Build();
    return table;
}

// These names are what buttons and messages call, so changing a string here breaks its callers
// even though the code still compiles.
const engine::OperationTable& AdsManager::Operations() const {
    static const auto table =
        engine::Operations<AdsManager>()
            .Add("ShowInterstitial", &AdsManager::ShowInterstitial)
            .Add("IsVideoRewardAvailable", &AdsManager::IsVideoRewardAvailable)
            .Add("ShowVideoReward", &AdsManager::ShowVideoReward)
            .Add("RequestInterstitial", &AdsManager::RequestInterstitial)
            .Add("ShowAdMob", &AdsManager::ShowAdMob)
            .Add("RequestRewardedVideo", &AdsManager::RequestRewardedVideo)
            .Add("InitializeAds", &AdsManager::InitializeAds)
            .Add("AdMobShowVideo", &AdsManager::AdMobShowVideo)
            .Add("VideoAdsShowVideo", &AdsManager::VideoAdsShowVideo)
            .Add("VideoRewardIsReady", &AdsManager::VideoRewardIsReady)
            .Add("VideoRewardNotReady", &AdsManager::VideoRewardNotReady)
            .Add("VideoRewardCanceled", &AdsManager::VideoRewardCanceled)
            .Add("VideoRewarded", &AdsManager::VideoRewarded)
            .Build();
    return table;
}

void AdsManager::OnCreate() {
    Object().SetName("AdsManager");
    // Keeps the provider connection and loaded adverts across scene changes.
    GetWorld().MarkSurvivesSceneChange(Object());
}

void AdsManager::OnDestroy() {
    // Takes this manager off the provider, which may outlive it because it is shared.
    ConnectProvider(nullptr);
}

// Replaces the provider, or just disconnects when given null. The old one is told first, and its
// ad objects are dropped before the provider itself is let go.
void AdsManager::ConnectProvider(std::shared_ptr<AdsProvider> provider) {
    if (provider_) {
        provider_->Disconnect(*this);
    }
    interstitialAdMob.reset();
    rewardBasedAdMobVideo.reset();
    requestAdMobInterstitial.reset();
    AdMobVideoRequest.reset();
    provider_ = std::move(provider);
    if (!provider_) {
        return;
    }
    // The interstitial's id is handed over here, so it must be set before connecting; videoAdMobId
    // is read at each load instead. Nothing is loaded at this point: that waits for a request or a
    // show.
    interstitialAdMob = provider_->CreateInterstitial(interstitalAdMobId, *this);
    rewardBasedAdMobVideo = provider_->RewardBasedVideo(*this);
    requestAdMobInterstitial = AdRequest{};
    AdMobVideoRequest = AdRequest{};
}

// ---- requests and shows: only with a provider ------------------------------------------------

void AdsManager::ShowInterstitial() {
    // When nothing is loaded, this call starts a load and shows nothing. The loaded event just
    // logs, so it takes a later call to show the advert.
    if (interstitialAdMob && interstitialAdMob->IsLoaded()) {
        interstitialAdMob->Show();
    } else {
        RequestInterstitial();
    }
}

void AdsManager::IsVideoRewardAvailable() {
    // Asks the first SDK alone; a ready video of the second one is not reported here.
    if (rewardBasedAdMobVideo && rewardBasedAdMobVideo->IsLoaded()) {
        VideoRewardIsReady();
    }
}

void AdsManager::ShowVideoReward() {
    // Needed because the second SDK is asked directly through the provider below.
    if (!provider_) {
        return;
    }
    // The first SDK has priority: the second is asked only when no video of the first is loaded.
    if (rewardBasedAdMobVideo && rewardBasedAdMobVideo->IsLoaded()) {
        AdMobShowVideo();
    } else if (provider_->IsVideoAdsReady(videoAdsVideoPlacementId)) {
        VideoAdsShowVideo();
    } else {
        // Not loaded yet: a load that fails ends in the "Sorry" popup.
        RequestRewardedVideo();
    }
}

void AdsManager::RequestInterstitial() {
    if (interstitialAdMob && requestAdMobInterstitial) {
        interstitialAdMob->LoadAd(*requestAdMobInterstitial);
    }
}

// Unlike ShowInterstitial, this does not start a load when there is nothing to show.
void AdsManager::ShowAdMob() {
    if (interstitialAdMob && interstitialAdMob->IsLoaded()) {
        interstitialAdMob->Show();
    }
}

void AdsManager::RequestRewardedVideo() {
    if (rewardBasedAdMobVideo && AdMobVideoRequest) {
        rewardBasedAdMobVideo->LoadAd(*AdMobVideoRequest, videoAdMobId);
    }
}

void AdsManager::InitializeAds() {
    if (provider_) {
        provider_->InitializeVideoAds(videoAdsGameId);
    }
}

void AdsManager::AdMobShowVideo() {
    if (rewardBasedAdMobVideo && rewardBasedAdMobVideo->IsLoaded()) {
        // Set before Show, because the handlers clear it: if an event arrived during the call,
        // setting it afterwards would leave it true with no video running.
        unlockingInProgress = true;
        rewardBasedAdMobVideo->Show();
    }
}

void AdsManager::VideoAdsShowVideo() {
    if (!provider_) {
        return;
    }
    unlockingInProgress = true;
    // The result may arrive after this manager is destroyed. The callback therefore holds a Ref
    // rather than a bare this, and drops the result when the Ref is empty.
    engine::Ref<AdsManager> self(this);
    provider_->ShowVideoAds(videoAdsVideoPlacementId, [self](ShowResult result) {
        if (AdsManager* live = self.Get()) {
            live->HandleShowResultVideoAds(result);
        }
    });
}

// ---- state -----------------------------------------------------------------------------------

bool AdsManager::isVideoAvaiable() {
    GetWorld().GetLog().Info("isVideoAvailable");
    return false;
}

void AdsManager::VideoRewardIsReady() {
    GetWorld().GetLog().Info("VIDEO IS READY");
}

// The common end of a failed load in the first SDK and a failed show in the second. The flag is
// cleared before the canvas is looked up, so a scene without one still leaves the state right.
void AdsManager::VideoRewardNotReady() {
    GetWorld().GetLog().Info("VIDEO IS NOT READY");
    unlockingInProgress = false;
    // The popup manager lives on "Canvas"; its two operations fill and open the message popup.
    if (engine::SceneObject* canvas = GetWorld().FindObject("Canvas")) {
        canvas->SendMessage("ShowPopUpMessageTitleText", std::string("Sorry"));
        canvas->SendMessage("ShowPopUpMessageCustomMessageText",
                            std::string("Video is currently unavailable, please try again later"));
    } else {
        GetWorld().GetLog().Warning("No \"Canvas\" to show the video message on");
    }
}

void AdsManager::VideoRewardCanceled() {
    unlockingInProgress = false;
}

void AdsManager::VideoRewarded() {
    GetWorld().GetLog().Info("REWARDED ");
    unlockingInProgress = false;
    rewardPlayer = false;
}

// ---- the first SDK's events ----------------------------------------------------------------

void AdsManager::HandleOnAdLoaded(AdObject*, const AdEventArgs&) {
    GetWorld().GetLog().Info("HandleAdLoaded event received");
}

void AdsManager::HandleOnAdFailedToLoad(AdObject*, const AdFailedToLoadEventArgs& args) {
    GetWorld().GetLog().Info("HandleFailedToReceiveAd event received with message: " +
                             args.Message);
}

void AdsManager::HandleOnAdOpened(AdObject*, const AdEventArgs&) {
    GetWorld().GetLog().Info("HandleAdOpened event received");
}

void AdsManager::HandleOnAdClosed(AdObject*, const AdEventArgs&) {
    GetWorld().GetLog().Info("HandleAdClosed event received");
    if (interstitialAdMob) {
        // Loads the next interstitial as soon as one closes, so that a later show can find it
        // ready. With no stored request an empty one is used.
        interstitialAdMob->LoadAd(requestAdMobInterstitial.value_or(AdRequest{}));
    }
}

void AdsManager::HandleOnAdLeavingApplication(AdObject*, const AdEventArgs&) {
    GetWorld().GetLog().Info("HandleAdLeftApplication event received");
}

void AdsManager::HandleRewardBasedVideoLoadedAdMob(AdObject*, const AdEventArgs&) {
    GetWorld().GetLog().Info("HandleRewardBasedVideoLoaded event received");
}

void AdsManager::HandleRewardBasedVideoFailedToLoadAdMob(AdObject*,
                                                         const AdFailedToLoadEventArgs& args) {
    GetWorld().GetLog().Info("HandleRewardBasedVideoFailedToLoad event received with message: " +
                             args.Message);
    // Every failed load of the rewarded video comes here, also the reload that follows a closed
    // video, so the popup is not tied to a press of the button.
    VideoRewardNotReady();
}

void AdsManager::HandleRewardBasedVideoOpenedAdMob(AdObject*, const AdEventArgs&) {
    GetWorld().GetLog().Info("HandleRewardBasedVideoOpened event received");
}

void AdsManager::HandleRewardBasedVideoStartedAdMob(AdObject*, const AdEventArgs&) {
    GetWorld().GetLog().Info("HandleRewardBasedVideoStarted event received");
}

// A rewarded video is used up once shown, so the next is requested here before the flags are
// settled.
void AdsManager::HandleRewardBasedVideoClosedAdMob(AdObject*, const AdEventArgs&) {
    GetWorld().GetLog().Info("HandleRewardBasedVideoClosed event received");
    if (rewardBasedAdMobVideo) {
        rewardBasedAdMobVideo->LoadAd(AdMobVideoRequest.value_or(AdRequest{}), videoAdMobId);
    }
    unlockingInProgress = false;
    if (!rewardPlayer) {
        VideoRewardCanceled();
    }
}

void AdsManager::HandleRewardBasedVideoRewardedAdMob(AdObject*, const Reward& reward) {
    GetWorld().GetLog().Info("HandleRewardBasedVideoRewarded event received for " +
                             DecimalText(reward.Amount) + " " + reward.Type);
    rewardPlayer = true;
    VideoRewarded();
}

void AdsManager::HandleRewardBasedVideoLeftApplicationAdMob(AdObject*, const AdEventArgs&) {
    GetWorld().GetLog().Info("HandleRewardBasedVideoLeftApplication event received");
    // Leaving the application ends the unlocking state, but a reward event that comes later is
    // still handled, as it does not test this flag.
    unlockingInProgress = false;
}

// ---- the second SDK's show result ----------------------------------------------------------

void AdsManager::HandleShowResultVideoAds(ShowResult result) {
    engine::Log& log = GetWorld().GetLog();
    switch (result) {
        case ShowResult::Failed:
            log.Error("Video failed to show");
            VideoRewardNotReady();
            break;
        case ShowResult::Skipped:
            log.Warning("Video was skipped - Do NOT reward the player");
            if (!rewardPlayer) {
                VideoRewardCanceled();
            }
            break;
        case ShowResult::Finished:
            log.Info("Video completed - Offer a reward to the player");
            rewardPlayer = true;
            VideoRewarded();
            // The provider may have been disconnected while the video ran; the callback's Ref
            // covers the manager, not the provider. When there is one, the second SDK is
            // initialised again after each finished video.
            if (provider_) {
                provider_->InitializeVideoAds(videoAdsGameId);
            }
            break;
    }
}

}  // namespace host
