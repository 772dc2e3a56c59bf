#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace widgets {

// The colours the rich-text markup of the log console and text widgets knows by name.
enum class Colors : std::int32_t {
    aqua,
    black,
    blue,
    brown,
    cyan,
    darkblue,
    fuchsia,
    green,
    grey,
    lightblue,
    lime,
    magenta,
    maroon,
    navy,
    olive,
    purple,
    red,
    silver,
    teal,
    white,
    yellow,
};

// The colour's name as the markup writes it ("navy"); its decimal value for a number that names
// no colour.
std::string NameOf(Colors color);

// Wraps a message in rich-text markup; the message itself is never changed.
//
//   log.Warning(widgets::StringLoggingExtensions::Bold(
//       widgets::StringLoggingExtensions::Colored("low memory", widgets::Colors::red)));
struct StringLoggingExtensions {
    static std::string Colored(std::string_view message, Colors color);
    static std::string Colored(std::string_view message, std::string_view colorCode);
    static std::string Sized(std::string_view message, std::int32_t size);
    static std::string Bold(std::string_view message);
    static std::string Italics(std::string_view message);
};

}  // namespace widgets
