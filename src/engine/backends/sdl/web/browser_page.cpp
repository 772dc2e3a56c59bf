#include "engine/backends/sdl/web/browser_page.hpp"

#include <emscripten.h>
#include <emscripten/html5.h>

#include <cmath>
#include <string>

namespace engine::web {

namespace {

// The page mounts the same folder before main (Module.preRun in index.html).
constexpr const char* kPersistentFolder = "/home/web_user/.local/share";
constexpr int kHandheldSmallerSide = 600;
constexpr double kDensityIndependentPixelsPerInch = 160.0;
constexpr double kDesktopCssPixelsPerInch = 96.0;
constexpr double kMillimetresPerInch = 25.4;

// clang-format off
EM_JS(void, SyncFolderToBrowser, (), {
    if (typeof FS === 'undefined' || !FS.syncfs) {
        return;
    }
    FS.syncfs(false, function (error) {
        if (error) {
            console.warn('fingerpaint: the settings could not be stored in the browser: ' + error);
        }
    });
});

EM_JS(void, TellPageFirstFrame, (), {
    if (Module.onGameFirstFrame) {
        Module.onGameFirstFrame();
    }
});

EM_JS(void, TellPageFrameTime, (double milliseconds), {
    if (Module.onGameFrame) {
        Module.onGameFrame(milliseconds);
    }
});

// The bytes are copied out of the program's memory before anything waits: the caller's buffer is
// gone once this returns.
EM_JS(void, OfferPngToGrownUp, (const char* name, const std::uint8_t* bytes, int size), {
    var fileName = UTF8ToString(name);
    var blob = new Blob([HEAPU8.slice(bytes, bytes + size)], {type: 'image/png'});
    function download() {
        var url = URL.createObjectURL(blob);
        var link = document.createElement('a');
        link.href = url;
        link.download = fileName;
        link.style.display = 'none';
        document.body.appendChild(link);
        link.click();
        link.remove();
        // Some browsers read the bytes only after the click has returned: the address is let go
        // once the download surely has them.
        setTimeout(function () { URL.revokeObjectURL(url); }, 60000);
    }
    var file = null;
    try {
        file = new File([blob], fileName, {type: 'image/png'});
    } catch (error) {
        file = null;
    }
    if (file && navigator.canShare && navigator.share && navigator.canShare({files: [file]})) {
        // Sharing turned down or not allowed here: the picture is still saved.
        navigator.share({files: [file]}).catch(download);
        return;
    }
    download();
});

EM_JS(int, ScreenSmallerSide, (), {
    return Math.min(screen.width || 0, screen.height || 0);
});

EM_JS(void, TellPageEnded, (), {
    if (Module.onGameEnded) {
        Module.onGameEnded();
    }
});
// clang-format on

}  // namespace

std::filesystem::path PersistentFolder() {
    return kPersistentFolder;
}

// The write is asynchronous: this returns before the data is stored, and a failure shows up only
// as a console warning.
void SyncPersistentFolder() {
    SyncFolderToBrowser();
}

void OfferPicture(std::string_view fileName, std::span<const std::uint8_t> png) {
    const std::string name(fileName);
    OfferPngToGrownUp(name.c_str(), png.data(), static_cast<int>(png.size()));
}

void NotifyFirstFrame() {
    TellPageFirstFrame();
}

void NotifyFrameTime(double milliseconds) {
    TellPageFrameTime(milliseconds);
}

void NotifyEnded() {
    TellPageEnded();
}

CanvasSize PageCanvasSize() {
    double width = 0.0;
    double height = 0.0;
    CanvasSize size;
    if (emscripten_get_element_css_size("#canvas", &width, &height) == EMSCRIPTEN_RESULT_SUCCESS) {
        size.cssWidth = static_cast<int>(std::lround(width));
        size.cssHeight = static_cast<int>(std::lround(height));
    }
    size.devicePixelRatio = emscripten_get_device_pixel_ratio();
    if (!(size.devicePixelRatio > 0.0)) {
        size.devicePixelRatio = 1.0;
    }
    const int side = ScreenSmallerSide();
    size.cssPixelsPerMillimetre =
        (side > 0 && side < kHandheldSmallerSide ? kDensityIndependentPixelsPerInch
                                                 : kDesktopCssPixelsPerInch) /
        kMillimetresPerInch;
    return size;
}

}  // namespace engine::web
