#pragma once

#include <memory>
#include <string_view>
#include <vector>

#include "host/ads_sdk.hpp"

namespace host {

// The advertising SDKs of the desktop program: there are no adverts. Every load reports a
// failure to the listener at once (so a rewarded video ends in the "Sorry" message), nothing is
// ever ready, and a video shown anyway reports that it failed.
class DesktopAdsProvider final : public AdsProvider {
  public:
    static constexpr std::string_view kNoAdverts = "No adverts on the desktop";

    std::shared_ptr<InterstitialAd> CreateInterstitial(std::string_view adUnitId,
                                                       AdEventListener& listener) override;
    std::shared_ptr<RewardBasedVideoAd> RewardBasedVideo(AdEventListener& listener) override;
    void Disconnect(AdEventListener& listener) override;

    void InitializeVideoAds(std::string_view) override {}
    bool IsVideoAdsReady(std::string_view) const override { return false; }
    void ShowVideoAds(std::string_view, std::function<void(ShowResult)> onResult) override {
        if (onResult) {
            onResult(ShowResult::Failed);
        }
    }

    // The advert objects made so far; each forgets its listener on Disconnect.
    class Advert;

  private:
    std::vector<std::weak_ptr<Advert>> adverts_;
};

}  // namespace host
