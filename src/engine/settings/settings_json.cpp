/*
 * Converts settings between JSON text and SettingsValues. Parsing first refuses text that is
 * unusable as a whole, filling `error` and returning at once; after that each entry of the root
 * object is converted on its own, so a bad one costs only itself and a line in `skippedEntries`.
 * Writing goes the other way through a JSON object and has no failure result.
 */
#include "engine/settings/settings_json.hpp"

#include <cstdint>
#include <limits>
#include <nlohmann/json.hpp>
#include <optional>
#include <utility>
#include <variant>

#include "engine/core/text_limits.hpp"

namespace engine {

namespace {

using Json = nlohmann::json;

std::string Quoted(const std::string& key) {
    return "\"" + key + "\"";
}

// An entry's value as a setting, or why it cannot be one.
struct ConvertedValue {
    // Empty exactly when `problem` holds the reason.
    std::optional<SettingValue> value;
    std::string problem;
};

ConvertedValue ToSettingValue(const Json& value) {
    constexpr auto kMin = std::numeric_limits<std::int32_t>::min();
    constexpr auto kMax = std::numeric_limits<std::int32_t>::max();
    if (value.is_string()) {
        return {value.get<std::string>(), {}};
    }
    // This test must come before is_number_integer(), which is also true for unsigned numbers.
    // Read as a signed 64-bit number, 18446744073709551615 would turn into -1 and pass the range
    // check.
    if (value.is_number_unsigned()) {
        const auto number = value.get<std::uint64_t>();
        if (number > static_cast<std::uint64_t>(kMax)) {
            return {std::nullopt, "the integer " + std::to_string(number) + " is outside 32 bits"};
        }
        return {static_cast<std::int32_t>(number), {}};
    }
    // Parsed text gets here only with negative integers: -2147483648 is kept, -2147483649 is
    // refused.
    if (value.is_number_integer()) {
        const auto number = value.get<std::int64_t>();
        if (number < kMin || number > kMax) {
            return {std::nullopt, "the integer " + std::to_string(number) + " is outside 32 bits"};
        }
        return {static_cast<std::int32_t>(number), {}};
    }
    // The library's type name for a float is just "number", which would not explain the refusal.
    // 1.0 counts as a fraction too, since the parser stores it as a float.
    const std::string kind = value.is_number_float() ? "fraction" : value.type_name();
    return {std::nullopt, "a " + kind + " is neither a 32-bit integer nor a text"};
}

}  // namespace

SettingsParseResult ParseSettingsJson(std::string_view text) {
    SettingsParseResult result;
    // The parser takes a NUL byte for the end of the text and would ignore whatever follows it.
    if (const auto nul = text.find('\0'); nul != std::string_view::npos) {
        // The position is counted from one: a NUL at the very start is reported as byte 1.
        result.error = "the file holds a NUL byte at byte " + std::to_string(nul + 1);
        return result;
    }
    // Checked before parsing, so that refused text never reaches the parser. An empty result means
    // no objection.
    if (std::string nesting = JsonNestingRefusal(text); !nesting.empty()) {
        result.error = "the file's " + std::move(nesting);
        return result;
    }
    // With exceptions off, a syntax error yields a discarded value instead of a throw. Empty text
    // ends up there as well and gets its own message.
    const Json root = Json::parse(text.begin(), text.end(), nullptr, /*allow_exceptions=*/false);
    if (root.is_discarded()) {
        result.error = text.empty() ? "the file is empty" : "the file is not valid JSON";
        return result;
    }
    if (!root.is_object()) {
        result.error = std::string("the root is a ") + root.type_name() + ", not an object";
        return result;
    }
    SettingsValues::Map entries;
    for (const auto& [key, value] : root.items()) {
        ConvertedValue converted = ToSettingValue(value);
        if (!converted.value) {
            result.skippedEntries.push_back(Quoted(Shortened(key)) + ": " + converted.problem);
            continue;
        }
        entries.emplace(key, std::move(*converted.value));
    }
    result.values = SettingsValues(std::move(entries));
    return result;
}

std::string SettingsToJson(const SettingsValues& values) {
    Json root = Json::object();
    for (const auto& entry : values.Entries()) {
        const std::string& key = entry.first;  // clang before 16 cannot capture a binding
        // The visit assigns the alternative that is held, so an integer becomes a JSON number and
        // a text a JSON string.
        std::visit([&root, &key](const auto& v) { root[key] = v; }, entry.second);
    }
    // The library's default error handler would throw on invalid UTF-8; `replace` lets the save go
    // on.
    return root.dump(2, ' ', /*ensure_ascii=*/false, Json::error_handler_t::replace) + "\n";
}

}  // namespace engine
