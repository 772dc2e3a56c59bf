#pragma once

#include <cstdint>
#include <string>

#include "engine/core/fields.hpp"

namespace host {

// What a rewarded video unlocks; it keys the advert callback table and travels to the host as
// its decimal value.
enum class AndroidToolEnum : std::int32_t {
    None = 0,
    DeLock1 = 1,
};

// Every value, in declaration order.
inline constexpr AndroidToolEnum kAndroidToolEnumValues[] = {AndroidToolEnum::None,
                                                             AndroidToolEnum::DeLock1};

// The enumerator's name ("DeLock1"); the decimal value for a number that names none.
std::string NameOf(AndroidToolEnum value);

}  // namespace host

template <>
const engine::EnumNames& engine::EnumNamesOf<host::AndroidToolEnum>();
