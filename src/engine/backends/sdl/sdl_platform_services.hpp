#pragma once

#include "engine/core/log.hpp"
#include "engine/core/platform_services.hpp"

namespace engine {

// Links open in the desktop's own handler through SDL_OpenURL (never a shell); keeping the screen
// awake switches SDL's screen saver off. A headless run only logs the links it was asked to open.
class SdlPlatformServices final : public PlatformServices {
  public:
    SdlPlatformServices(Log& log, bool headless) : log_(log), headless_(headless) {}

    bool OpenUrl(std::string_view url) override;
    void SetKeepScreenAwake(bool keepAwake) override;
    bool KeepScreenAwake() const override { return keepAwake_; }
    // The desktop writes into PictureExportFolder(). The browser has no way yet: its download
    // (and Web Share where offered) is left to the page's side, a hook still to be built.
    bool ExportPicture(std::string_view fileName, std::span<const std::uint8_t> png,
                       std::string* where) override;

  private:
    Log& log_;
    bool headless_;
    bool keepAwake_ = false;
};

}  // namespace engine
