/*
 * Gives the stored provider to the scene's facade, and the null check on Provider() keeps repeated
 * scene loads from connecting it again.
 */
#include "host/ads_provider_connector.hpp"

#include "host/ads_manager.hpp"

namespace host {

void AdsProviderConnector::Connect() {
    AdsManager* ads = AdsManager::Instance(GetWorld());
    if (ads != nullptr && provider_ && ads->Provider() == nullptr) {
        ads->ConnectProvider(provider_);
    }
}

}  // namespace host
