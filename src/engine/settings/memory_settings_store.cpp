/*
 * Keeps settings as two sets of values: getters and setters work on the current one, and Save
 * copies it whole over the saved one, so edits not yet saved show as a difference between the two.
 */
#include "engine/settings/memory_settings_store.hpp"

namespace engine {

std::int32_t MemorySettingsStore::GetInt(std::string_view key, std::int32_t defaultValue) const {
    return current_.GetInt(key, defaultValue);
}

std::string MemorySettingsStore::GetString(std::string_view key,
                                           std::string_view defaultValue) const {
    return current_.GetString(key, defaultValue);
}

bool MemorySettingsStore::HasKey(std::string_view key) const {
    return current_.HasKey(key);
}

void MemorySettingsStore::SetInt(std::string_view key, std::int32_t value) {
    // Set must stand left of the `||`: on the right it would be skipped, and the value lost,
    // whenever an earlier change is still unsaved.
    unsaved_ = current_.Set(key, value) || unsaved_;
}

void MemorySettingsStore::SetString(std::string_view key, std::string_view value) {
    unsaved_ = current_.Set(key, std::string(value)) || unsaved_;
}

bool MemorySettingsStore::Save() {
    ++saveCount_;
    saved_ = current_;
    unsaved_ = false;
    return true;
}

}  // namespace engine
