#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <utility>
#include <variant>

namespace engine {

using SettingValue = std::variant<std::int32_t, std::string>;

// The keys and values of a settings store, as a plain value: what the stores keep in memory.
class SettingsValues {
  public:
    using Map = std::map<std::string, SettingValue, std::less<>>;

    SettingsValues() = default;
    explicit SettingsValues(Map entries) : entries_(std::move(entries)) {}

    std::int32_t GetInt(std::string_view key, std::int32_t defaultValue) const;
    std::string GetString(std::string_view key, std::string_view defaultValue) const;
    bool HasKey(std::string_view key) const { return entries_.find(key) != entries_.end(); }

    // Stores `value` under `key`, replacing a value of either kind. True when this changed
    // anything.
    bool Set(std::string_view key, SettingValue value);

    const Map& Entries() const { return entries_; }
    std::size_t Size() const { return entries_.size(); }
    bool Empty() const { return entries_.empty(); }

    friend bool operator==(const SettingsValues&, const SettingsValues&) = default;

  private:
    Map entries_;
};

}  // namespace engine
