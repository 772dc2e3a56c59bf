#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>

namespace host {

// What the first advertising SDK loads an advert with.
struct AdRequest {};

// The arguments of the first SDK's events.
struct AdEventArgs {};
struct AdFailedToLoadEventArgs {
    std::string Message;
};
struct Reward {
    std::string Type;
    double Amount = 0.0;
};

// The second SDK's report on one shown video.
enum class ShowResult { Failed, Skipped, Finished };

// An advert object of the first SDK, the sender of its events.
class AdObject {
  public:
    virtual ~AdObject() = default;
};

class InterstitialAd : public AdObject {
  public:
    virtual void LoadAd(const AdRequest& request) = 0;
    virtual bool IsLoaded() const = 0;
    virtual void Show() = 0;
};

class RewardBasedVideoAd : public AdObject {
  public:
    virtual void LoadAd(const AdRequest& request, std::string_view adUnitId) = 0;
    virtual bool IsLoaded() const = 0;
    virtual void Show() = 0;
};

// Who hears the first SDK's events (the ads facade).
class AdEventListener {
  public:
    virtual ~AdEventListener() = default;

    // Interstitial adverts.
    virtual void HandleOnAdLoaded(AdObject* sender, const AdEventArgs& args) = 0;
    virtual void HandleOnAdFailedToLoad(AdObject* sender, const AdFailedToLoadEventArgs& args) = 0;
    virtual void HandleOnAdOpened(AdObject* sender, const AdEventArgs& args) = 0;
    virtual void HandleOnAdClosed(AdObject* sender, const AdEventArgs& args) = 0;
    virtual void HandleOnAdLeavingApplication(AdObject* sender, const AdEventArgs& args) = 0;

    // Rewarded videos.
    virtual void HandleRewardBasedVideoLoadedAdMob(AdObject* sender, const AdEventArgs& args) = 0;
    virtual void HandleRewardBasedVideoFailedToLoadAdMob(AdObject* sender,
                                                         const AdFailedToLoadEventArgs& args) = 0;
    virtual void HandleRewardBasedVideoOpenedAdMob(AdObject* sender, const AdEventArgs& args) = 0;
    virtual void HandleRewardBasedVideoStartedAdMob(AdObject* sender, const AdEventArgs& args) = 0;
    virtual void HandleRewardBasedVideoClosedAdMob(AdObject* sender, const AdEventArgs& args) = 0;
    virtual void HandleRewardBasedVideoRewardedAdMob(AdObject* sender, const Reward& reward) = 0;
    virtual void HandleRewardBasedVideoLeftApplicationAdMob(AdObject* sender,
                                                            const AdEventArgs& args) = 0;
};

// The two advertising SDKs of a build. The first makes advert objects that report to a listener;
// the second shows videos by placement and reports each show's result. A listener given here
// stays registered until the provider is dropped or Disconnect is called with it.
class AdsProvider {
  public:
    virtual ~AdsProvider() = default;

    // First SDK; null when it offers no such advert.
    virtual std::shared_ptr<InterstitialAd> CreateInterstitial(std::string_view adUnitId,
                                                               AdEventListener& listener) = 0;
    virtual std::shared_ptr<RewardBasedVideoAd> RewardBasedVideo(AdEventListener& listener) = 0;
    virtual void Disconnect(AdEventListener& listener) = 0;

    // Second SDK.
    virtual void InitializeVideoAds(std::string_view gameId) = 0;
    virtual bool IsVideoAdsReady(std::string_view placementId) const = 0;
    virtual void ShowVideoAds(std::string_view placementId,
                              std::function<void(ShowResult)> onResult) = 0;
};

}  // namespace host
