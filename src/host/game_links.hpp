#pragma once

#include <string>

namespace host {

// The game's links, all made from the build's identity (build_identity.hpp): nothing in a scene
// file has to repeat them, and no placeholder ships.

// The application id of this build ("org.fingerpaint.Fingerpaint").
std::string ApplicationId();
// The game's page in the phone's store, from the application id.
std::string StorePageLink();
// The privacy page bundled with the game, under the asset folder; it works offline.
inline constexpr const char* kPrivacyPageFile = "privacy.html";

}  // namespace host
