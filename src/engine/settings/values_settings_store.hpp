#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <utility>

#include "engine/settings/settings_store.hpp"
#include "engine/settings/settings_values.hpp"

namespace engine {

// What every settings store shares: the values in memory, read and set the same way, and whether
// they changed since they were last saved. A store only says how the values are kept (Persist).
class ValuesSettingsStore : public SettingsStore {
  public:
    std::int32_t GetInt(std::string_view key, std::int32_t defaultValue) const final {
        return values_.GetInt(key, defaultValue);
    }
    std::string GetString(std::string_view key, std::string_view defaultValue) const final {
        return values_.GetString(key, defaultValue);
    }
    bool HasKey(std::string_view key) const final { return values_.HasKey(key); }
    void SetInt(std::string_view key, std::int32_t value) final {
        unsaved_ = values_.Set(key, value) || unsaved_;
    }
    void SetString(std::string_view key, std::string_view value) final {
        unsaved_ = values_.Set(key, std::string(value)) || unsaved_;
    }
    bool Save() final {
        if (!Persist(values_)) {
            return false;
        }
        unsaved_ = false;
        return true;
    }
    bool HasUnsavedChanges() const final { return unsaved_; }

  protected:
    ValuesSettingsStore() = default;
    explicit ValuesSettingsStore(SettingsValues values) : values_(std::move(values)) {}

    // Keeps `values` for the next run; false (the store stays unsaved) on a failure.
    virtual bool Persist(const SettingsValues& values) = 0;

    // For loading: the values as read, and whether they differ from what is stored.
    void ReplaceValues(SettingsValues values) { values_ = std::move(values); }
    void MarkUnsaved() { unsaved_ = true; }

  private:
    SettingsValues values_;
    bool unsaved_ = false;
};

}  // namespace engine
