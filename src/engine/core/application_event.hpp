#pragma once

namespace engine {

// What the application is about to do, as far as the game must save for it
// (World::NotifyApplication).
enum class ApplicationEvent {
    EnterBackground,  // leaving the screen; the system may stop the process from here on
    EnterForeground,  // back on the screen
    Quit,             // ending: the player, the window, the system or a terminating signal
};

}  // namespace engine
