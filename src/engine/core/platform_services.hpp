#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace engine {

// What the device offers beyond the frame loop: opening links and keeping the screen awake.
class PlatformServices {
  public:
    virtual ~PlatformServices() = default;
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

    std::vector<std::string> openedUrls;

  private:
    bool keepAwake_ = false;
};

}  // namespace engine
