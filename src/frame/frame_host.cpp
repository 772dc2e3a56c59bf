/*
 * Wraps the host bridge and the ads facade in three free functions, so that callers need no host
 * headers.
 */
#include "frame/frame_host.hpp"

#include "engine/core/world.hpp"
#include "host/ads_manager.hpp"
#include "host/call_android_util.hpp"
#include "host/global_variables.hpp"

namespace frame {

std::optional<std::string> PrivacyPolicyLink(engine::World& world) {
    if (host::AdsManager* ads = host::AdsManager::Instance(world)) {
        return ads->privacyPolicyLink;
    }
    return std::nullopt;
}

void CallHostPage(engine::World& world, std::string_view method) {
    host::CallAndroidUtil::GetInstance().TryCallAndroid(world, method);
}

void ResetAdvertFlagsForHome() {
    host::AdsManager::bVideoRewardReady = false;
    host::AdsManager::bPlayVideoReward = false;
    // Marks the interstitial as shown only while adverts are still in place; with removeAdsOwned
    // set the flag keeps the value it had.
    if (!host::GlobalVariables::removeAdsOwned && !host::AdsManager::startInterstitialShown) {
        host::AdsManager::startInterstitialShown = true;
    }
}

}  // namespace frame
