#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

// What the device offers beyond the frame loop: opening links, keeping the screen awake, and
// handing a copy of a picture to the grown-ups.
class PlatformServices {
  public:
    virtual ~PlatformServices() = default;
    // Gives a copy of a picture (the bytes of a PNG file named `fileName`) outside the game: the
    // desktop writes it into the user's pictures folder. True with where it went in `where`, or
    // false with the reason there. A platform without a way to do it says so.
    virtual bool ExportPicture(std::string_view fileName, std::span<const std::uint8_t> png,
                               std::string* where) {
        (void)fileName;
        (void)png;
        if (where != nullptr) {
            *where = "pictures cannot be exported on this platform";
        }
        return false;
    }
    // Opens a web or store address in the system's handler, never through a shell.
    virtual bool OpenUrl(std::string_view url) = 0;
    virtual void SetKeepScreenAwake(bool keepAwake) = 0;
    virtual bool KeepScreenAwake() const = 0;
};

// Records what was asked, for tests and headless runs.
class HeadlessPlatformServices final : public PlatformServices {
  public:
    bool OpenUrl(std::string_view url) override {
        openedUrls.emplace_back(url);
        return true;
    }
    void SetKeepScreenAwake(bool keepAwake) override { keepAwake_ = keepAwake; }
    bool KeepScreenAwake() const override { return keepAwake_; }
    bool ExportPicture(std::string_view fileName, std::span<const std::uint8_t> png,
                       std::string* where) override {
        exportedPictures.emplace_back(fileName);
        exportedBytes.emplace_back(png.begin(), png.end());
        if (where != nullptr) {
            *where = "memory";
        }
        return true;
    }

    std::vector<std::string> openedUrls;
    std::vector<std::string> exportedPictures;
    std::vector<std::vector<std::uint8_t>> exportedBytes;

  private:
    bool keepAwake_ = false;
};

}  // namespace engine
