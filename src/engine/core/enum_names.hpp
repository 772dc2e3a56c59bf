#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace engine {

// The enumerators of an enumeration by name, for fields and operation parameters of an enum type.
struct EnumNames {
    std::vector<std::pair<std::string, std::int32_t>> entries;

    std::optional<std::int32_t> ValueOf(std::string_view name) const {
        for (const auto& [entryName, value] : entries) {
            if (entryName == name) {
                return value;
            }
        }
        return std::nullopt;
    }
};

// An enum type E names its enumerators by a specialisation:
//   template <> const engine::EnumNames& engine::EnumNamesOf<paint::DrawMode>() { ... }
template <class E>
const EnumNames& EnumNamesOf();

}  // namespace engine
