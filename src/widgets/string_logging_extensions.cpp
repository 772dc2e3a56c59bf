/*
 * Builds rich-text markup as new strings and keeps no state. The enum form of Colored turns its
 * value into a name through NameOf and hands it to the text form; the wrapping methods all end in
 * Wrapped, which joins opening mark, message and closing mark.
 */
#include "widgets/string_logging_extensions.hpp"

#include <array>

namespace widgets {

namespace {

// NameOf uses the enum value as the index, so the order here must stay that of Colors: navy is 13
// in both.
constexpr std::array<std::string_view, 21> kColorNames = {
    "aqua",  "black",  "blue",      "brown",  "cyan",    "darkblue", "fuchsia",
    "green", "grey",   "lightblue", "lime",   "magenta", "maroon",   "navy",
    "olive", "purple", "red",       "silver", "teal",    "white",    "yellow"};

std::string Wrapped(std::string_view open, std::string_view message, std::string_view close) {
    std::string text;
    text.reserve(open.size() + message.size() + close.size());
    text.append(open).append(message).append(close);
    return text;
}

}  // namespace

std::string NameOf(Colors color) {
    const auto index = static_cast<std::int32_t>(color);
    // Both ends are checked because a cast can give Colors a value outside the list: 21 comes back
    // as "21".
    if (index >= 0 && index < static_cast<std::int32_t>(kColorNames.size())) {
        return std::string(kColorNames[static_cast<std::size_t>(index)]);
    }
    return std::to_string(index);
}

std::string StringLoggingExtensions::Colored(std::string_view message, Colors color) {
    return Colored(message, NameOf(color));
}

std::string StringLoggingExtensions::Colored(std::string_view message, std::string_view colorCode) {
    return Wrapped("<color=" + std::string(colorCode) + ">", message, "</color>");
}

std::string StringLoggingExtensions::Sized(std::string_view message, std::int32_t size) {
    return Wrapped("<size=" + std::to_string(size) + ">", message, "</size>");
}

std::string StringLoggingExtensions::Bold(std::string_view message) {
    return Wrapped("<b>", message, "</b>");
}

std::string StringLoggingExtensions::Italics(std::string_view message) {
    return Wrapped("<i>", message, "</i>");
}

}  // namespace widgets
