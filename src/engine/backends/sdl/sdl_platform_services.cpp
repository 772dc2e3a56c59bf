/*
 * Carries out requests to the platform: opening a link, handing over a finished picture and
 * holding off the screen saver. The calls need no order among themselves, and the wish to stay
 * awake is the one state they change.
 */
#include "engine/backends/sdl/sdl_platform_services.hpp"

#include <SDL.h>

#include <string>

#include "engine/backends/sdl/picture_export.hpp"

#if defined(__EMSCRIPTEN__)
#include "engine/backends/sdl/web/browser_page.hpp"
#endif

namespace engine {

bool SdlPlatformServices::OpenUrl(std::string_view url) {
    // The copy gives SDL the terminating zero that a string_view need not have.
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

bool SdlPlatformServices::ExportPicture(std::string_view fileName,
                                        std::span<const std::uint8_t> png, std::string* where) {
    std::string result;
#if defined(__EMSCRIPTEN__)
    // The browser keeps no folder of ours that a grown-up can open: the page offers the file.
    const bool done = !png.empty();
    // True here means that the page was offered the picture, not that anyone saved it.
    if (done) {
        web::OfferPicture(fileName, png);
        result = "the browser's share or download of " + std::string(fileName);
    } else {
        result = "an empty picture";
    }
#else
    const auto written = WritePictureExport(PictureExportFolder(), fileName, png, result);
    const bool done = written.has_value();
    if (done) {
        result = written->string();
    }
#endif
    if (where != nullptr) {
        *where = result;
    }
    return done;
}

void SdlPlatformServices::SetKeepScreenAwake(bool keepAwake) {
    // The wish is stored even when video is not running, so KeepScreenAwake() reports it although
    // the screen saver was left alone.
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
