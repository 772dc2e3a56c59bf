#pragma once

#include <initializer_list>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

namespace engine {

// Throws a JsonLoadError at the first key of the object `node` (found at pointer `at`) that is not
// one of `keys`, naming the keys that are allowed there. Data files are written by hand: a
// misspelt key is an error, not a setting silently left at its default.
void OnlyKeys(const nlohmann::json& node, const std::string& at,
              std::initializer_list<std::string_view> keys);

}  // namespace engine
