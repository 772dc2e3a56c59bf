#pragma once

#include <span>
#include <string>
#include <string_view>

#include "engine/host/host_bridge.hpp"

namespace engine {
class World;
}

namespace host {

// The host of the desktop program. A call that succeeds is logged here; a failed one returns a
// text that names the call, for its caller to log, so that each call leaves one line. "yinsi" opens
// the privacy page (the ads facade's privacyPolicyLink, else `privacyPageFallback`) with the
// platform's link opener; "quitGame" and "QuitGame" ask the world to quit, so the program ends
// cleanly after the frame. Adverts and the other pages of the phone host have nothing to show
// here: those calls succeed and leave an info line, so that no button a scene binds to them fails.
// A method outside the phone host's list fails, with a text that names it.
class DesktopHost final : public engine::HostBridge {
  public:
    explicit DesktopHost(engine::World& world, std::string privacyPageFallback = {});

    engine::HostCallResult Call(std::string_view method,
                                std::span<const std::string> arguments) override;

  private:
    engine::HostCallResult OpenPrivacyPage();

    engine::World& world_;
    std::string privacyPageFallback_;
};

}  // namespace host
