#pragma once

#include <memory>
#include <utility>

#include "engine/core/component.hpp"
#include "host/ads_sdk.hpp"

namespace host {

// Connects the advertising SDKs of a build to the ads facade of the loaded scenes, whichever scene
// brings it: after every scene load, a facade without a provider gets this one. The desktop
// program keeps one, with DesktopAdsProvider, on an object that survives scene changes.
class AdsProviderConnector : public engine::Component {
  public:
    AdsProviderConnector() = default;
    explicit AdsProviderConnector(std::shared_ptr<AdsProvider> provider)
        : provider_(std::move(provider)) {}

    void OnStart() override { Connect(); }
    void OnSceneLoaded() override { Connect(); }

    // Connects the facade now, if there is one without a provider.
    void Connect();

  private:
    std::shared_ptr<AdsProvider> provider_;
};

}  // namespace host
