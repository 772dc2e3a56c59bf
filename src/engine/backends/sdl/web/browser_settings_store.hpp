#pragma once

#include <filesystem>

#include "engine/settings/json_settings_store.hpp"

namespace engine::web {

// The settings file in the browser's storage: every successful save is written back to IndexedDB,
// so that a reload (or a closed tab) finds the switches as they were.
class BrowserSettingsStore final : public SettingsStore {
  public:
    BrowserSettingsStore(std::filesystem::path filePath, Log& log);

    std::int32_t GetInt(std::string_view key, std::int32_t defaultValue) const override;
    std::string GetString(std::string_view key, std::string_view defaultValue) const override;
    bool HasKey(std::string_view key) const override;
    void SetInt(std::string_view key, std::int32_t value) override;
    void SetString(std::string_view key, std::string_view value) override;
    bool Save() override;
    bool HasUnsavedChanges() const override;

  private:
    JsonSettingsStore file_;
};

}  // namespace engine::web
