#pragma once

#include <string_view>

namespace engine {

// What the application is about to do, as far as the game must save for it
// (World::NotifyApplication).
enum class ApplicationEvent {
    EnterBackground,  // leaving the screen; the system may stop the process from here on
    EnterForeground,  // back on the screen
    Quit,             // ending: the player, the window, the system or a terminating signal
};

// The host tells the game of its own lifecycle with a host message to this name: "Pause" when it
// goes to the background, "Resume" when it is back (for hosts whose platform events do not reach
// the game's backend).
inline constexpr std::string_view kHostApplicationObject = "Application";

}  // namespace engine
