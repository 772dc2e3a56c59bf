/*
 * Provides advert objects that answer each load with a failure through the listener they were made
 * with. The provider hands an advert to the caller as a shared pointer and keeps a weak one
 * itself, so the caller decides how long the advert lives. Disconnect uses the weak list to clear
 * the listener, after which LoadAd on that advert does nothing.
 */
#include "host/desktop_ads_provider.hpp"

#include <string>

namespace host {

// One advert object of either kind; its listener is borrowed until Disconnect.
class DesktopAdsProvider::Advert {
  public:
    explicit Advert(AdEventListener& listener) : listener_(&listener) {}
    virtual ~Advert() = default;
    AdEventListener* Listener() const { return listener_; }
    void Forget(const AdEventListener& listener) {
        // Listeners are compared by address, so adverts made for a different listener keep theirs.
        if (listener_ == &listener) {
            listener_ = nullptr;
        }
    }

  private:
    AdEventListener* listener_;
};

namespace {

class DesktopInterstitial final : public InterstitialAd, public DesktopAdsProvider::Advert {
  public:
    using Advert::Advert;
    void LoadAd(const AdRequest&) override {
        if (AdEventListener* listener = Listener()) {
            // The handler runs inside LoadAd, so the caller hears of the failure before its own
            // call returns.
            listener->HandleOnAdFailedToLoad(this, {std::string(DesktopAdsProvider::kNoAdverts)});
        }
    }
    bool IsLoaded() const override { return false; }
    void Show() override {}
};

class DesktopRewardedVideo final : public RewardBasedVideoAd, public DesktopAdsProvider::Advert {
  public:
    using Advert::Advert;
    void LoadAd(const AdRequest&, std::string_view) override {
        if (AdEventListener* listener = Listener()) {
            listener->HandleRewardBasedVideoFailedToLoadAdMob(
                this, {std::string(DesktopAdsProvider::kNoAdverts)});
        }
    }
    bool IsLoaded() const override { return false; }
    void Show() override {}
};

}  // namespace

std::shared_ptr<InterstitialAd> DesktopAdsProvider::CreateInterstitial(std::string_view,
                                                                       AdEventListener& listener) {
    auto advert = std::make_shared<DesktopInterstitial>(listener);
    // The aliasing constructor shares ownership with the advert but points at its Advert base. The
    // list stores this as a weak pointer, so the entry does not keep the advert alive.
    adverts_.push_back(std::shared_ptr<Advert>(advert, advert.get()));
    return advert;
}

std::shared_ptr<RewardBasedVideoAd> DesktopAdsProvider::RewardBasedVideo(
    AdEventListener& listener) {
    auto advert = std::make_shared<DesktopRewardedVideo>(listener);
    adverts_.push_back(std::shared_ptr<Advert>(advert, advert.get()));
    return advert;
}

void DesktopAdsProvider::Disconnect(AdEventListener& listener) {
    // Expired entries leave the list only in this pass. Live adverts stay listed after forgetting
    // their listener, and a second call with the same listener finds nothing more to clear.
    std::erase_if(adverts_, [&listener](const std::weak_ptr<Advert>& weak) {
        const auto advert = weak.lock();
        if (advert) {
            advert->Forget(listener);
        }
        return !advert;
    });
}

}  // namespace host
