#pragma once

#include "engine/settings/settings_store.hpp"
#include "engine/settings/settings_values.hpp"

#include <utility>

namespace engine {

// A settings store that lives only in memory, for tests. It records every save so that a test can
// tell what a caller stored from what it saved.
class MemorySettingsStore final : public SettingsStore {
  public:
    MemorySettingsStore() = default;
    // Starts with `saved` as if it had been loaded from storage: nothing is unsaved.
    explicit MemorySettingsStore(SettingsValues saved)
        : current_(saved), saved_(std::move(saved)) {}

    std::int32_t GetInt(std::string_view key, std::int32_t defaultValue) const override;
    std::string GetString(std::string_view key, std::string_view defaultValue) const override;
    bool HasKey(std::string_view key) const override;
    void SetInt(std::string_view key, std::int32_t value) override;
    void SetString(std::string_view key, std::string_view value) override;
    bool Save() override;
    bool HasUnsavedChanges() const override { return unsaved_; }

    // How many times Save() was called.
    int SaveCount() const { return saveCount_; }
    // The values as of the last save (or the start).
    const SettingsValues& SavedValues() const { return saved_; }

  private:
    SettingsValues current_;
    SettingsValues saved_;
    bool unsaved_ = false;
    int saveCount_ = 0;
};

}  // namespace engine
