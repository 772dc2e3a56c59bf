#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "host/ads_sdk.hpp"

namespace host {

// Advertising SDKs driven by a test: it records every load, show and initialisation, and the test
// fires the SDKs' events at the listener (the ads facade) through Listener().
class ScriptedAdsProvider final : public AdsProvider {
  public:
    class Interstitial final : public InterstitialAd {
      public:
        void LoadAd(const AdRequest&) override { ++loads; }
        bool IsLoaded() const override { return loaded; }
        void Show() override { ++shows; }
        bool loaded = false;
        int loads = 0;
        int shows = 0;
    };
    class RewardedVideo final : public RewardBasedVideoAd {
      public:
        void LoadAd(const AdRequest&, std::string_view adUnitId) override {
            loadedUnits.emplace_back(adUnitId);
        }
        bool IsLoaded() const override { return loaded; }
        void Show() override { ++shows; }
        bool loaded = false;
        std::vector<std::string> loadedUnits;
        int shows = 0;
    };

    std::shared_ptr<InterstitialAd> CreateInterstitial(std::string_view adUnitId,
                                                       AdEventListener& listener) override {
        interstitialUnit = adUnitId;
        listener_ = &listener;
        interstitial = std::make_shared<Interstitial>();
        return interstitial;
    }
    std::shared_ptr<RewardBasedVideoAd> RewardBasedVideo(AdEventListener& listener) override {
        listener_ = &listener;
        rewardedVideo = std::make_shared<RewardedVideo>();
        return rewardedVideo;
    }
    void Disconnect(AdEventListener& listener) override {
        if (listener_ == &listener) {
            listener_ = nullptr;
        }
    }

    void InitializeVideoAds(std::string_view gameId) override {
        initializedGameIds.emplace_back(gameId);
    }
    bool IsVideoAdsReady(std::string_view) const override { return videoAdsReady; }
    void ShowVideoAds(std::string_view placementId,
                      std::function<void(ShowResult)> onResult) override {
        shownPlacements.emplace_back(placementId);
        pendingResult = std::move(onResult);
    }

    // The facade that hears the events; null once it disconnected.
    AdEventListener* Listener() const { return listener_; }
    // Reports the pending video's result, as the second SDK does when the video ends.
    void FinishVideo(ShowResult result) {
        if (auto report = std::exchange(pendingResult, {})) {
            report(result);
        }
    }

    std::string interstitialUnit;
    std::shared_ptr<Interstitial> interstitial;
    std::shared_ptr<RewardedVideo> rewardedVideo;
    std::vector<std::string> initializedGameIds;
    std::vector<std::string> shownPlacements;
    std::function<void(ShowResult)> pendingResult;
    bool videoAdsReady = false;

  private:
    AdEventListener* listener_ = nullptr;
};

}  // namespace host
