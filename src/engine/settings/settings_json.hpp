#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/settings/settings_values.hpp"

namespace engine {

struct SettingsParseResult {
    SettingsValues values;
    // Why the text as a whole is unusable (not JSON, root not an object); `values` is then empty.
    std::optional<std::string> error;
    // One description per entry that was skipped because its value is neither a text nor an
    // integer within 32 bits.
    std::vector<std::string> skippedEntries;
};

// Reads settings from the text of a JSON object. Never throws on bad input.
SettingsParseResult ParseSettingsJson(std::string_view text);

// The text of a JSON object holding `values`, ending with a newline. Texts are UTF-8; a byte
// sequence that is not valid UTF-8 is written as U+FFFD.
std::string SettingsToJson(const SettingsValues& values);

}  // namespace engine
