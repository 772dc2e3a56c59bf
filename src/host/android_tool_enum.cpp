/*
 * Names the enum's values twice, in a switch for messages and in a table for the engine, so a new
 * enumerator needs an entry in both.
 */
#include "host/android_tool_enum.hpp"

namespace host {

std::string NameOf(AndroidToolEnum value) {
    switch (value) {
        case AndroidToolEnum::None:
            return "None";
        case AndroidToolEnum::DeLock1:
            return "DeLock1";
    }
    return std::to_string(static_cast<std::int32_t>(value));
}

}  // namespace host

template <>
const engine::EnumNames& engine::EnumNamesOf<host::AndroidToolEnum>() {
    static const EnumNames names{{{"None", 0}, {"DeLock1", 1}}};
    return names;
}
