#pragma once

#include "engine/settings/settings_values.hpp"
#include "engine/settings/values_settings_store.hpp"

#include <utility>

namespace engine {

// A settings store that lives only in memory, for tests. It records every save so that a test can
// tell what a caller stored from what it saved.
class MemorySettingsStore final : public ValuesSettingsStore {
  public:
    MemorySettingsStore() = default;
    // Starts with `saved` as if it had been loaded from storage: nothing is unsaved.
    explicit MemorySettingsStore(SettingsValues saved)
        : ValuesSettingsStore(saved), saved_(std::move(saved)) {}

    // How many times Save() was called.
    int SaveCount() const { return saveCount_; }
    // The values as of the last save (or the start).
    const SettingsValues& SavedValues() const { return saved_; }

  private:
    bool Persist(const SettingsValues& values) override {
        ++saveCount_;
        saved_ = values;
        return true;
    }

    SettingsValues saved_;
    int saveCount_ = 0;
};

}  // namespace engine
