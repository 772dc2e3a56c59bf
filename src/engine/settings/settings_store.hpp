#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace engine {

// The persistent key-value store of the game's settings. A key holds either a 32-bit integer or a
// text (UTF-8); setting one kind replaces the other. A value that is set persists for certain only
// after Save().
class SettingsStore {
  public:
    virtual ~SettingsStore() = default;

    // The integer of `key`, or `defaultValue` when the key is absent or holds a text.
    virtual std::int32_t GetInt(std::string_view key, std::int32_t defaultValue) const = 0;
    // The text of `key`, or `defaultValue` when the key is absent or holds an integer.
    virtual std::string GetString(std::string_view key, std::string_view defaultValue) const = 0;
    // True when the key holds a value of either kind.
    virtual bool HasKey(std::string_view key) const = 0;

    virtual void SetInt(std::string_view key, std::int32_t value) = 0;
    virtual void SetString(std::string_view key, std::string_view value) = 0;

    // Writes every value to persistent storage, changed or not. True when they were saved; on a
    // failure the values stay in memory and remain unsaved.
    virtual bool Save() = 0;
    // True when some value was changed since the last successful save (or since loading).
    virtual bool HasUnsavedChanges() const = 0;

    // Saves only when something changed; the engine calls it when the application ends normally.
    // True when nothing is left unsaved afterwards.
    bool SaveIfChanged() { return !HasUnsavedChanges() || Save(); }

  protected:
    SettingsStore() = default;
    SettingsStore(const SettingsStore&) = default;
    SettingsStore& operator=(const SettingsStore&) = default;
};

}  // namespace engine
