#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

namespace host {

// A 32-bit decimal integer with an optional sign and blanks around it (" -12 ", "+7"); nothing
// for any other text or a value out of range.
std::optional<std::int32_t> ParseDecimalInt32(std::string_view text);

}  // namespace host
