#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace engine {
class World;
}

namespace frame {

// What the frame needs of the host bridge and the ads facade.

// The ads facade's privacy page, or nothing when the run has no facade.
std::optional<std::string> PrivacyPolicyLink(engine::World& world);
// Calls a page of the host application ("moreGame", "yinsi") by name; a failure is logged.
void CallHostPage(engine::World& world, std::string_view method);
// The home screen's advert flags on its creation: the rewarded video is neither ready nor
// playing, and the start interstitial counts as shown unless adverts were removed.
void ResetAdvertFlagsForHome();

}  // namespace frame
