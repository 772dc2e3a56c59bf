#include "host/desktop_host.hpp"

#include <array>
#include <utility>

#include "engine/core/world.hpp"
#include "host/ads_manager.hpp"

namespace host {

namespace {

// The phone host's methods that have nothing to show on a desktop.
constexpr std::array<std::string_view, 7> kPhoneOnlyMethods = {
    "GameVideo1", "ChaPing", "chaping", "KeFu", "MoreGame", "moreGame", "Hide"};

std::string CallText(std::string_view method, std::span<const std::string> arguments) {
    std::string text(method);
    text += '(';
    for (std::size_t i = 0; i < arguments.size(); ++i) {
        text += (i == 0 ? "\"" : ", \"") + arguments[i] + '"';
    }
    return text + ')';
}

}  // namespace

DesktopHost::DesktopHost(engine::World& world, std::string privacyPageFallback)
    : world_(world), privacyPageFallback_(std::move(privacyPageFallback)) {}

engine::HostCallResult DesktopHost::Call(std::string_view method,
                                         std::span<const std::string> arguments) {
    world_.GetLog().Info("Desktop host call: " + CallText(method, arguments));
    if (method == "yinsi") {
        return OpenPrivacyPage();
    }
    if (method == "quitGame" || method == "QuitGame") {
        world_.RequestQuit();
        return {};
    }
    for (const std::string_view phoneOnly : kPhoneOnlyMethods) {
        if (method == phoneOnly) {
            return {false, "The desktop host has no " + std::string(method) +
                               ": adverts and store pages exist only on the phone"};
        }
    }
    return {false, "The desktop host has no method " + std::string(method)};
}

engine::HostCallResult DesktopHost::OpenPrivacyPage() {
    std::string link = privacyPageFallback_;
    if (AdsManager* ads = AdsManager::Instance(world_);
        ads != nullptr && !ads->privacyPolicyLink.empty()) {
        link = ads->privacyPolicyLink;
    }
    if (link.empty()) {
        return {false, "The desktop host has no privacy page to open"};
    }
    if (!world_.Platform().OpenUrl(link)) {
        return {false, "The privacy page " + link + " could not be opened"};
    }
    return {};
}

}  // namespace host
