/*
 * Looks up and stores settings in an ordered map whose values are either an integer or a text.
 * Lookups never insert, and a value of the other kind counts as absent.
 */
#include "engine/settings/settings_values.hpp"

#include <utility>

namespace engine {

std::int32_t SettingsValues::GetInt(std::string_view key, std::int32_t defaultValue) const {
    const auto found = entries_.find(key);
    if (found == entries_.end()) {
        return defaultValue;
    }
    // Null when the key holds a text. Nothing is converted: the text "5" read as an integer gives
    // the default.
    const auto* value = std::get_if<std::int32_t>(&found->second);
    return value != nullptr ? *value : defaultValue;
}

std::string SettingsValues::GetString(std::string_view key, std::string_view defaultValue) const {
    const auto found = entries_.find(key);
    if (found == entries_.end()) {
        return std::string(defaultValue);
    }
    const auto* value = std::get_if<std::string>(&found->second);
    return value != nullptr ? *value : std::string(defaultValue);
}

bool SettingsValues::Set(std::string_view key, SettingValue value) {
    const auto found = entries_.find(key);
    if (found == entries_.end()) {
        entries_.emplace(std::string(key), std::move(value));
        return true;
    }
    // The comparison covers the kind as well, so replacing the integer 5 with the text "5" is a
    // change, while storing 5 again is not.
    if (found->second == value) {
        return false;
    }
    found->second = std::move(value);
    return true;
}

}  // namespace engine
