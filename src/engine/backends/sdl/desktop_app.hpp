#pragma once

#include <filesystem>
#include <memory>
#include <string>

#include "engine/backends/sdl/desktop_options.hpp"

namespace engine {

class AudioSystem;
class World;

// The desktop program around a World: SDL window (or an off-screen surface when headless), the
// renderer, input from mouse, touch and keys (or a replay), sound, and the frame loop:
//   input -> world.GetInput().SetFrame(...) -> world.Step(dt) (which draws) -> present
// until the window closes, the world asks to quit, --frames are done or a replay runs out.
class DesktopApp {
  public:
    // Null with `error` set when SDL, the window, the renderer or the font cannot be set up.
    // The world's log receives the warnings of the run. The world must outlive the app.
    // The player's settings file, for windowed and headless runs alike: settings.json in the
    // user data folder ($XDG_DATA_HOME/fingerpaint, else ~/.local/share/fingerpaint).
    static std::filesystem::path SettingsFile();

    static std::unique_ptr<DesktopApp> Create(World& world, const DesktopOptions& options,
                                              std::string& error);
    ~DesktopApp();
    DesktopApp(const DesktopApp&) = delete;
    DesktopApp& operator=(const DesktopApp&) = delete;

    // Sources and clips for the scene builders.
    AudioSystem& Audio();

    // Runs the loop; the process exit code (0, or 1 when a file could not be written or read).
    int Run();

    // In a browser a page has nothing to quit to: a quit of the world loads this scene instead
    // (a run limited by --frames still ends). The desktop program ends as asked.
    void SetSceneInPlaceOfQuit(std::string scene);

    // Frames run so far.
    long FrameCount() const;
    // Frames that drew a picture; a frame that would look like the one before draws nothing.
    long DrawnFrameCount() const;

    struct Impl;
    explicit DesktopApp(std::unique_ptr<Impl> impl);

  private:
    std::unique_ptr<Impl> impl_;
};

}  // namespace engine
