#pragma once

#include <optional>
#include <string>
#include <vector>

namespace engine {

// How the desktop program runs, from its command line.
struct DesktopOptions {
    int width = 1280;  // landscape by default
    int height = 800;
    bool fullscreen = false;
    bool headless = false;         // no window: render into memory
    std::optional<long> frames;    // stop after this many frames
    std::optional<float> fixedDt;  // seconds per frame instead of the measured time
    std::string screenshotFile;    // PNG of the frame drawn last, written at the end
    std::string recordFile;        // input frames written as JSON lines
    std::string replayFile;        // input frames read from JSON lines instead of the devices
    bool showFps = false;          // the frame-rate counter in a corner
    bool verbose = false;          // information messages too, not only warnings and errors
    std::string scene;             // the scene to start on instead of the first one
    bool help = false;
};

struct DesktopOptionsResult {
    DesktopOptions options;
    std::string error;  // empty when the command line was good
};

// Parses the arguments after the program name. Unknown arguments and bad values are errors.
DesktopOptionsResult ParseDesktopOptions(const std::vector<std::string>& arguments);

// The option lines for --help.
const char* DesktopOptionsHelp();

}  // namespace engine
