#pragma once

#include <memory>
#include <optional>
#include <string>

#include "engine/core/component.hpp"
#include "engine/core/process_values.hpp"
#include "engine/core/ref.hpp"
#include "host/ads_sdk.hpp"

namespace engine {
class World;
}

namespace host {

// The facade of the adverts shown inside the game: advert identifiers, the privacy link, the
// process-wide advert flags, and the reactions to the SDKs' events. Its request and show
// operations do nothing until a build connects an AdsProvider; adverts otherwise come from the
// host activity (AndroidTool). One per run, on an object named "AdsManager" that survives scenes.
class AdsManager : public engine::Component, public AdEventListener {
  public:
    // Process-wide advert flags; they keep their values across scenes.
    static inline bool& bVideoRewardReady = engine::ProcessValues::Shared().host.bVideoRewardReady;
    static inline bool& bPlayVideoReward = engine::ProcessValues::Shared().host.bPlayVideoReward;
    static inline bool& startInterstitialShown =
        engine::ProcessValues::Shared().host.startInterstitialShown;
    static inline bool& unlockingInProgress =
        engine::ProcessValues::Shared().host.unlockingInProgress;
    static inline bool& rewardPlayer = engine::ProcessValues::Shared().host.rewardPlayer;

    // The facade of the loaded scenes: the cached one, or the first found when the cache is
    // empty or its object was destroyed. Null when no loaded object carries one.
    static AdsManager* Instance(engine::World& world);

    // Scene-settable.
    std::string privacyPolicyLink;
    std::string adMobAppID;
    std::string interstitalAdMobId;
    std::string videoAdMobId;
    std::string videoAdsGameId;
    std::string videoAdsVideoPlacementId = "rewardedVideo";

    // The first SDK's objects; none unless a provider is connected.
    std::shared_ptr<InterstitialAd> interstitialAdMob;
    std::shared_ptr<RewardBasedVideoAd> rewardBasedAdMobVideo;
    std::optional<AdRequest> requestAdMobInterstitial;
    std::optional<AdRequest> AdMobVideoRequest;

    const engine::FieldTable& Fields() const override;
    const engine::OperationTable& Operations() const override;

    // Names its object "AdsManager" and keeps it across scenes.
    void OnCreate() override;
    void OnDestroy() override;

    // Connects the SDKs of a build: makes the first SDK's advert objects and requests and
    // registers this facade for their events. Null disconnects.
    void ConnectProvider(std::shared_ptr<AdsProvider> provider);
    AdsProvider* Provider() const { return provider_.get(); }

    // Requests and shows; nothing without a provider.
    void ShowInterstitial();
    void IsVideoRewardAvailable();
    void ShowVideoReward();
    void RequestInterstitial();
    void ShowAdMob();
    void RequestRewardedVideo();
    void InitializeAds();
    void AdMobShowVideo();
    void VideoAdsShowVideo();

    bool isVideoAvaiable();
    void VideoRewardIsReady();

    // The three ends of a rewarded-video attempt.
    void VideoRewardNotReady();
    void VideoRewardCanceled();
    void VideoRewarded();

    // The first SDK's events.
    void HandleOnAdLoaded(AdObject* sender, const AdEventArgs& args) override;
    void HandleOnAdFailedToLoad(AdObject* sender, const AdFailedToLoadEventArgs& args) override;
    void HandleOnAdOpened(AdObject* sender, const AdEventArgs& args) override;
    void HandleOnAdClosed(AdObject* sender, const AdEventArgs& args) override;
    void HandleOnAdLeavingApplication(AdObject* sender, const AdEventArgs& args) override;
    void HandleRewardBasedVideoLoadedAdMob(AdObject* sender, const AdEventArgs& args) override;
    void HandleRewardBasedVideoFailedToLoadAdMob(AdObject* sender,
                                                 const AdFailedToLoadEventArgs& args) override;
    void HandleRewardBasedVideoOpenedAdMob(AdObject* sender, const AdEventArgs& args) override;
    void HandleRewardBasedVideoStartedAdMob(AdObject* sender, const AdEventArgs& args) override;
    void HandleRewardBasedVideoClosedAdMob(AdObject* sender, const AdEventArgs& args) override;
    void HandleRewardBasedVideoRewardedAdMob(AdObject* sender, const Reward& reward) override;
    void HandleRewardBasedVideoLeftApplicationAdMob(AdObject* sender,
                                                    const AdEventArgs& args) override;

    // The second SDK's show result.
    void HandleShowResultVideoAds(ShowResult result);

  private:
    static engine::Ref<AdsManager> instance;

    std::shared_ptr<AdsProvider> provider_;
};

}  // namespace host
