/*
 * Turns the words of a command line into a filled options struct or an error text. One loop walks
 * the arguments: a flag sets a bool, while an option with a value takes the next argument through
 * a shared lambda that moves the loop's index. Sizes and numbers then pass through small strict
 * parsers before they count as accepted. The first bad argument ends the parse, and a final check
 * compares two options that are valid on their own but clash together.
 */
#include "engine/backends/sdl/desktop_options.hpp"

#include <charconv>
#include <cmath>
#include <type_traits>

#include "engine/core/number_text.hpp"

#include "engine/graphics/texture_limits.hpp"

namespace engine {

namespace {

// The whole text must be the number: for integers "60" passes, while "60a", " 60", "+60" and an
// empty text fail. A false result may still have changed `out`, as "60a" stores 60 before the end
// check rejects it.
template <class Number>
bool ParseNumber(const std::string& text, Number& out) {
    // `if constexpr` drops the branches that don't match, so `std::from_chars` is instantiated
    // here for integer types only.
    if constexpr (std::is_same_v<Number, float>) {
        return ParseFloat(text, out);
    } else if constexpr (std::is_same_v<Number, double>) {
        return ParseDouble(text, out);
    } else {
        const char* end = text.data() + text.size();
        auto [ptr, ec] = std::from_chars(text.data(), end, out);
        // Overflow shows up in `ec`, trailing characters in `ptr`; both tests are needed.
        return ec == std::errc{} && ptr == end;
    }
}

bool ParseSize(const std::string& text, int& width, int& height) {
    const auto x = text.find_first_of("xX");
    if (x == std::string::npos) {
        return false;
    }
    // For "1280x800" the x is at index 4, giving "1280" and "800". "1280x" leaves an empty height
    // and "1x2x3" leaves "2x3", and both fail to parse. The limits are tested last, on sides
    // already known to be positive.
    return ParseNumber(text.substr(0, x), width) && ParseNumber(text.substr(x + 1), height) &&
           width > 0 && height > 0 && FitsTextureLimits(width, height);
}

}  // namespace

// Options read before an error stay in the result, so callers must look at `error` before using
// them. When an option is repeated, the later value wins.
DesktopOptionsResult ParseDesktopOptions(const std::vector<std::string>& arguments) {
    DesktopOptionsResult result;
    DesktopOptions& o = result.options;
    for (std::size_t i = 0; i < arguments.size(); ++i) {
        const std::string& arg = arguments[i];
        auto value = [&](std::string& out) {
            if (i + 1 >= arguments.size()) {
                result.error = arg + " needs a value";
                return false;
            }
            // Advancing `i` here keeps the loop from reading the value as an option of its own.
            out = arguments[++i];
            return true;
        };
        std::string text;
        if (arg == "--help" || arg == "-h") {
            o.help = true;
        } else if (arg == "--verbose" || arg == "-v") {
            o.verbose = true;
        } else if (arg == "--fullscreen") {
            o.fullscreen = true;
        } else if (arg == "--headless") {
            o.headless = true;
        } else if (arg == "--fps") {
            o.showFps = true;
        } else if (arg == "--size") {
            if (!value(text)) {
                return result;
            }
            if (!ParseSize(text, o.width, o.height)) {
                result.error =
                    "--size wants WIDTHxHEIGHT in pixels, e.g. 1280x800, each side at most " +
                    std::to_string(kMaxTextureSide) + " and at most " +
                    std::to_string(kMaxTexturePixels) + " pixels in all, not '" + text + "'";
                return result;
            }
        } else if (arg == "--frames") {
            long frames = 0;
            if (!value(text)) {
                return result;
            }
            if (!ParseNumber(text, frames) || frames < 1) {
                result.error = "--frames wants a positive whole number, not '" + text + "'";
                return result;
            }
            o.frames = frames;
        } else if (arg == "--fixed-dt") {
            float dt = 0.0f;
            if (!value(text)) {
                return result;
            }
            // NaN makes both range comparisons false, so only the `isfinite` test stops it.
            if (!ParseNumber(text, dt) || !std::isfinite(dt) || dt <= 0.0f || dt > 1.0f) {
                result.error =
                    "--fixed-dt wants seconds per frame above 0 and at most 1, not '" + text + "'";
                return result;
            }
            o.fixedDt = dt;
        } else if (arg == "--screenshot") {
            if (!value(o.screenshotFile)) {
                return result;
            }
        } else if (arg == "--record") {
            if (!value(o.recordFile)) {
                return result;
            }
        } else if (arg == "--replay") {
            if (!value(o.replayFile)) {
                return result;
            }
        } else if (arg == "--scene") {
            if (!value(o.scene)) {
                return result;
            }
        } else {
            result.error = "unknown argument '" + arg + "' (try --help)";
            return result;
        }
    }
    // Both names start empty and would compare equal, hence the first test. The comparison is of
    // the text as typed, not of resolved paths.
    if (!o.recordFile.empty() && o.recordFile == o.replayFile) {
        result.error = "--record and --replay cannot use the same file";
    }
    return result;
}

// The adjacent literals form one static string, which the caller must not free. The default size
// is written out by hand and has to follow the initial values in `DesktopOptions`.
const char* DesktopOptionsHelp() {
    return "  --size WxH         window size in pixels (default 1280x800)\n"
           "  --fullscreen       fill the screen\n"
           "  --headless         no window: draw into memory (with the software renderer)\n"
           "  --frames N         stop after N frames\n"
           "  --fixed-dt S       advance every frame by S seconds instead of the measured time\n"
           "  --screenshot FILE  write the last frame drawn as a PNG when the run ends\n"
           "  --record FILE      write every frame's input as JSON lines\n"
           "  --replay FILE      take the input from JSON lines instead of mouse, touch and keys;\n"
           "                     the run ends after the last line unless --frames says otherwise\n"
           "  --fps              show the frame rate in the top-left corner\n"
           "  --scene NAME       start on the scene NAME (a scene file of assets/scenes or one\n"
           "                     built in code) instead of the first one\n"
           "  --verbose, -v      log information messages as well (every fill, every undo\n"
           "                     step, the renderer and the frame pacing at the end); without\n"
           "                     it only warnings and errors are shown\n"
           "  --help, -h         this text\n";
}

}  // namespace engine
