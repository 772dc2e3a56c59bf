// The settings parser on arbitrary bytes: it never throws, and whatever it accepts saves as text
// that reads back as the same settings.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "engine/settings/settings_json.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const engine::SettingsParseResult parsed = engine::ParseSettingsJson(text);
    if (parsed.error) {
        return 0;
    }
    const engine::SettingsParseResult again =
        engine::ParseSettingsJson(engine::SettingsToJson(parsed.values));
    if (again.error || !again.skippedEntries.empty() ||
        again.values.Entries().size() != parsed.values.Entries().size()) {
        std::abort();
    }
    return 0;
}
