/*
 * Opens links and controls the screen saver through SDL, with headless runs reporting success for
 * a link without opening it.
 */
#include "engine/backends/sdl/sdl_platform_services.hpp"

#include <SDL.h>

#include <string>

namespace engine {

bool SdlPlatformServices::OpenUrl(std::string_view url) {
    // SDL_OpenURL needs a terminated C string, which a string_view does not promise.
    const std::string address(url);
    if (address.empty()) {
        log_.Warning("cannot open an empty link");
        return false;
    }
    if (headless_) {
        log_.Info("headless run: not opening " + address);
        return true;
    }
    if (SDL_OpenURL(address.c_str()) != 0) {
        log_.Warning("cannot open '" + address + "': " + SDL_GetError());
        return false;
    }
    return true;
}

void SdlPlatformServices::SetKeepScreenAwake(bool keepAwake) {
    // Stored before the video check, so KeepScreenAwake reports the request even without video.
    keepAwake_ = keepAwake;
    if (SDL_WasInit(SDL_INIT_VIDEO) == 0) {
        return;
    }
    if (keepAwake) {
        SDL_DisableScreenSaver();
    } else {
        SDL_EnableScreenSaver();
    }
}

}  // namespace engine
