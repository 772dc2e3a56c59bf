#include "host/desktop_host.hpp"

#include <algorithm>
#include <array>
#include <utility>

#include "engine/core/world.hpp"
#include "host/ads_manager.hpp"

namespace host {

namespace {

// The phone host's methods that have nothing to show here: adverts, store pages, customer service.
// A scene may call any of them, so each answers, with nothing shown.
constexpr std::array<std::string_view, 7> kPhoneOnlyMethods = {
    "GameVideo1", "ChaPing", "chaping", "KeFu", "MoreGame", "moreGame", "Hide"};

std::string CallText(std::string_view method, std::span<const std::string> arguments) {
    std::string text(method);
    text += '(';
    for (std::size_t i = 0; i < arguments.size(); ++i) {
        // The method "GameVideo1" with the argument "1" becomes GameVideo1("1"), and further
        // arguments follow after a comma. Quotes inside an argument are not escaped.
        text += (i == 0 ? "\"" : ", \"") + arguments[i] + '"';
    }
    return text + ')';
}

}  // namespace

DesktopHost::DesktopHost(engine::World& world, std::string privacyPageFallback)
    : world_(world), privacyPageFallback_(std::move(privacyPageFallback)) {}

engine::HostCallResult DesktopHost::Call(std::string_view method,
                                         std::span<const std::string> arguments) {
    const std::string call = CallText(method, arguments);
    engine::HostCallResult result;
    if (method == "yinsi") {
        result = OpenPrivacyPage();
    } else if (method == "quitGame" || method == "QuitGame") {
        world_.RequestQuit();
    } else if (std::find(kPhoneOnlyMethods.begin(), kPhoneOnlyMethods.end(), method) !=
               kPhoneOnlyMethods.end()) {
        world_.GetLog().Info("Desktop host call: " + call + ": nothing to show on this host");
        return result;
    } else {
        result = {false, "the desktop host has no such method"};
    }
    // A failed call is logged once, by whoever receives the failure; its text names the call.
    if (result) {
        world_.GetLog().Info("Desktop host call: " + call);
    } else {
        result.error = "Desktop host call " + call + " failed: " + result.error;
    }
    return result;
}

engine::HostCallResult DesktopHost::OpenPrivacyPage() {
    std::string link = privacyPageFallback_;
    // The facade is looked up on each call, so the link of the current one counts; the fallback
    // stays when there is no facade or its link is empty.
    if (AdsManager* ads = AdsManager::Instance(world_);
        ads != nullptr && !ads->privacyPolicyLink.empty()) {
        link = ads->privacyPolicyLink;
    }
    if (link.empty()) {
        return {false, "there is no privacy page to open"};
    }
    if (!world_.Platform().OpenUrl(link)) {
        return {false, "the privacy page " + link + " could not be opened"};
    }
    return {};
}

}  // namespace host
